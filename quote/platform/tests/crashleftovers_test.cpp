// What a copy killed at the worst moment leaves behind: a lock file made but not yet filled in
// with its process id. Such a lock must not stop the next start, nor hold up the next write of
// the setting; a lock that a live process holds must still count.
#include "inisettingsstore.h"
#include "lockfileinstanceguard.h"
#include "lockholder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace aphorel {

namespace {

bool makeEmptyFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

} // namespace

TEST(CrashLeftovers, EmptyLockOfAKilledCopyDoesNotStopTheNextStart)
{
    QTemporaryDir folder;
    const QString lockPath = folder.filePath(QStringLiteral("aphorel.lock"));
    ASSERT_TRUE(makeEmptyFile(lockPath));

    auto guard = LockFileInstanceGuard::atPath(lockPath);
    EXPECT_FALSE(guard->isAnotherCopyRunning());
    EXPECT_TRUE(LockFileInstanceGuard::atPath(lockPath)->isAnotherCopyRunning()) << "the new copy holds the lock";
}

TEST(CrashLeftovers, EmptyLockThatALiveCopyHoldsStillCounts)
{
    QTemporaryDir folder;
    const QString lockPath = folder.filePath(QStringLiteral("aphorel.lock"));
    LockHolder holder(lockPath); // as a live copy holds it
    ASSERT_TRUE(holder.isHolding());

    EXPECT_TRUE(LockFileInstanceGuard::atPath(lockPath)->isAnotherCopyRunning());
    EXPECT_TRUE(QFile::exists(lockPath));
}

TEST(CrashLeftovers, EmptySettingsLockDoesNotHoldUpTheNextWrite)
{
    QTemporaryDir root;
    IniSettingsStore store(root.path());
    store.write(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Random"), QStringLiteral("0"));
    ASSERT_TRUE(makeEmptyFile(store.filePath(QStringLiteral("Aphorel")) + QStringLiteral(".lock")));

    const auto started = std::chrono::steady_clock::now();
    store.write(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Random"), QStringLiteral("-1"));
    // Qt itself would wait 30 s before it calls an ownerless lock stale.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    EXPECT_EQ(
        store.read(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Random"), QStringLiteral("x")),
        QStringLiteral("-1"));
}

} // namespace aphorel
