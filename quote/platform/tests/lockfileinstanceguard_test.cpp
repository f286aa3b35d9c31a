/*
 * Tests LockFileInstanceGuard against a lock file in a fresh temporary folder for each test. A
 * second guard sees a live first one until that one is destroyed, and an old modification time
 * does not make a live lock stale. A lock naming a dead process is taken over, and a lock path
 * whose folder is missing lets the program start.
 */
#include "lockfileinstanceguard.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class LockFileInstanceGuardTest : public testing::Test {
protected:
    QString lockPath() const { return m_folder.filePath("aphorel.lock"); }
    QTemporaryDir m_folder;
};

TEST_F(LockFileInstanceGuardTest, SecondCopySeesTheFirstUntilItEnds)
{
    auto first = LockFileInstanceGuard::atPath(lockPath());
    EXPECT_FALSE(first->isAnotherCopyRunning());
    EXPECT_FALSE(first->isAnotherCopyRunning()) << "asking again does not see itself";

    EXPECT_TRUE(LockFileInstanceGuard::atPath(lockPath())->isAnotherCopyRunning());

    // Destroying the guard releases its lock, so a later guard acquires it.
    first.reset();
    EXPECT_FALSE(LockFileInstanceGuard::atPath(lockPath())->isAnotherCopyRunning());
}

TEST_F(LockFileInstanceGuardTest, ALongRunningCopyStillCounts)
{
    auto first = LockFileInstanceGuard::atPath(lockPath());
    ASSERT_FALSE(first->isAnotherCopyRunning());
    // As if the first copy had been running for a day.
    QFile lock(lockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    // With the guard's stale lock time at 0, age alone never makes this lock stale.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lock.close();

    EXPECT_TRUE(LockFileInstanceGuard::atPath(lockPath())->isAnotherCopyRunning());
}

TEST_F(LockFileInstanceGuardTest, LockOfACrashedCopyIsTakenOver)
{
    QFile lock(lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A process id no running process can have (above the kernel's limit).
    lock.write(QStringLiteral("2147483000\naphorel\n%1\n").arg(QSysInfo::machineHostName()).toUtf8());
    lock.close();

    auto guard = LockFileInstanceGuard::atPath(lockPath());
    EXPECT_FALSE(guard->isAnotherCopyRunning());
    EXPECT_TRUE(LockFileInstanceGuard::atPath(lockPath())->isAnotherCopyRunning()) << "and held again";
}

TEST_F(LockFileInstanceGuardTest, MissingFolderLetsTheProgramStart)
{
    // tryLock cannot create the file here, so the error is not LockFailedError and the guard
    // reports no other copy.
    auto guard = LockFileInstanceGuard::atPath(m_folder.filePath("no/such/folder/aphorel.lock"));
    EXPECT_FALSE(guard->isAnotherCopyRunning());
}
