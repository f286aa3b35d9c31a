// What a copy killed at the worst moment leaves behind: a lock file made but not yet filled in
// with its process id. Such a lock must not stop the next start, nor hold up the next write of
// the setting; a lock that a live process holds must still count.
#include "inisettingsstore.h"
#include "lockfileinstanceguard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool makeEmptyFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

// A process that holds `path` the way a live copy holds its lock, natively, until killed.
class LiveHolder {
public:
    explicit LiveHolder(const QString& path)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
            const char answer = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            [[maybe_unused]] const auto written = ::write(ready[1], &answer, 1);
            ::pause();
            ::_exit(0);
        }
        char answer = 'n';
        [[maybe_unused]] const auto read = ::read(ready[0], &answer, 1);
        m_holding = answer == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LiveHolder()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
    }
    bool isHolding() const { return m_holding; }

private:
    pid_t m_child = -1;
    bool m_holding = false;
};

}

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
    LiveHolder holder(lockPath);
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
    EXPECT_EQ(store.read(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Random"), QStringLiteral("x")),
              QStringLiteral("-1"));
}
