// The single-copy lock: a second copy sees the first, and nothing left lying where the lock goes,
// nor an unusable runtime folder, keeps a copy from starting or puts the lock where another
// copy would not look for it. Checks on files run as an ordinary user.
#include "environmentchange.h"
#include "lockfileinstanceguard.h"
#include "ordinaryuser.h"
#include "scratchfilesystem.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

using namespace std::chrono_literals;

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
    auto guard = LockFileInstanceGuard::atPath(m_folder.filePath("no/such/folder/aphorel.lock"));
    EXPECT_FALSE(guard->isAnotherCopyRunning());
}

namespace {

// Two copies started one after the other, each in a folder of its own, answered in one
// child process run as the ordinary user: 1 when the first thinks another copy runs, 2 when
// the second does. The working folders must stay as they were.
int twoStartsFrom(const QString& firstFolder, const QString& secondFolder)
{
    if (!QDir::setCurrent(firstFolder))
        return 100;
    LockFileInstanceGuard first(QStringLiteral("aphorel"));
    const bool firstBlocked = first.isAnotherCopyRunning();
    if (!QDir::setCurrent(secondFolder))
        return 100;
    LockFileInstanceGuard second(QStringLiteral("aphorel"));
    return (firstBlocked ? 1 : 0) | (second.isAnotherCopyRunning() ? 2 : 0);
}

constexpr int SecondSeesTheFirst = 2;

QStringList treeOf(const QString& folder)
{
    QStringList entries;
    QDirIterator iterator(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
    while (iterator.hasNext())
        entries.append(QDir(folder).relativeFilePath(iterator.next()));
    entries.sort();
    return entries;
}

// A user's folders in a temporary folder the ordinary user can reach: a home, two working
// folders, and a temporary folder where Qt's stand-in for a missing runtime folder
// ("runtime-<user>") cannot be used, as when another user made it first.
class LockPlace : public testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.isValid());
        const auto user = OrdinaryUser::find();
        if (!user)
            GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
        m_user.emplace(*user);
        ASSERT_TRUE(OrdinaryUser::letThrough(m_top.path()));
        for (const char* folder : { "home", "first", "second", "tmp" })
            ASSERT_TRUE(QDir(m_top.path()).mkdir(QString::fromLatin1(folder)));
        m_environment.set("HOME", QFile::encodeName(pathOf("home")));
        m_environment.unset("XDG_CACHE_HOME");
        m_environment.unset("XDG_RUNTIME_DIR");
        m_environment.set("TMPDIR", QFile::encodeName(pathOf("tmp")));
        const passwd* entry = ::getpwuid(m_user->uid());
        ASSERT_NE(entry, nullptr);
        m_qtStandIn = pathOf("tmp/runtime-") + QString::fromLocal8Bit(entry->pw_name);
        ASSERT_TRUE(QDir().mkpath(m_qtStandIn));
        ASSERT_EQ(::chmod(QFile::encodeName(m_qtStandIn).constData(), 0777), 0);
    }
    void TearDown() override
    {
        QDirIterator folders(m_top.path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (folders.hasNext())
            ::chmod(QFile::encodeName(folders.next()).constData(), 0755);
    }
    QString pathOf(const char* name) const { return m_top.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_top;
    std::optional<OrdinaryUser> m_user;
    EnvironmentChange m_environment;
    QString m_qtStandIn;
};

struct RuntimeRow {
    const char* name;
    // Sets XDG_RUNTIME_DIR up; false to skip the row where it cannot be made.
    std::function<bool(LockPlace&)> prepare;
};

void PrintTo(const RuntimeRow& row, std::ostream* out)
{
    *out << row.name;
}

class UnusableRuntimeFolder : public LockPlace, public testing::WithParamInterface<RuntimeRow> { };

} // namespace

// Where the runtime folder cannot hold the lock, the lock went into the working folder, and
// copies started from two folders both ran.
TEST_P(UnusableRuntimeFolder, TheLockStaysOutOfTheWorkingFolder)
{
    std::optional<ScratchFileSystem> fullRuntime;
    if (std::string_view(GetParam().name) == "OnAFullFileSystem") {
        ASSERT_TRUE(QDir().mkpath(pathOf("runtime")));
        fullRuntime.emplace(pathOf("runtime"), "size=16k,nr_inodes=2,mode=0700");
        if (!fullRuntime->isMounted())
            GTEST_SKIP() << "only the superuser can mount a small file system";
    }
    if (!GetParam().prepare(*this))
        GTEST_SKIP() << "this kind of folder cannot be made here";
    ASSERT_TRUE(m_user->handOverTree(pathOf("home")));
    ASSERT_TRUE(m_user->handOver(pathOf("first")) && m_user->handOver(pathOf("second")));
    if (fullRuntime) {
        ASSERT_TRUE(m_user->handOverTree(pathOf("runtime")));
        ASSERT_GE(ScratchFileSystem::fillUp(pathOf("runtime/filler")), 0);
    }

    const ChildOutcome starts = m_user->run([&] { return twoStartsFrom(pathOf("first"), pathOf("second")); });

    EXPECT_TRUE(starts.exitedWith(SecondSeesTheFirst)) << starts.describe();
    for (const char* folder : { "first", "second" }) {
        for (const QString& entry : treeOf(pathOf(folder)))
            EXPECT_FALSE(entry.endsWith(QStringLiteral(".lock"))) << folder << "/" << entry.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, UnusableRuntimeFolder,
    testing::Values(RuntimeRow { "Unset", [](LockPlace&) { return true; } },
                    RuntimeRow { "Relative",
                                 [](LockPlace& test) {
                                     // Such a folder in each working folder, as private as a runtime folder.
                                     for (const char* folder : { "first/run", "second/run" }) {
                                         EXPECT_TRUE(QDir().mkpath(test.pathOf(folder)));
                                         ::chmod(QFile::encodeName(test.pathOf(folder)).constData(), 0700);
                                         EXPECT_TRUE(test.m_user->handOver(test.pathOf(folder)));
                                     }
                                     test.m_environment.set("XDG_RUNTIME_DIR", "run");
                                     return true;
                                 } },
                    RuntimeRow { "OfAnotherUser",
                                 [](LockPlace& test) {
                                     if (test.m_user->isThisProcess())
                                         return false;
                                     // Made by the superuser, private to it.
                                     EXPECT_TRUE(QDir().mkpath(test.pathOf("others")));
                                     ::chmod(QFile::encodeName(test.pathOf("others")).constData(), 0700);
                                     test.m_environment.set("XDG_RUNTIME_DIR",
                                                            QFile::encodeName(test.pathOf("others")));
                                     return true;
                                 } },
                    RuntimeRow { "OpenToEveryone",
                                 [](LockPlace& test) {
                                     EXPECT_TRUE(QDir().mkpath(test.pathOf("open")));
                                     ::chmod(QFile::encodeName(test.pathOf("open")).constData(), 0777);
                                     EXPECT_TRUE(test.m_user->handOver(test.pathOf("open")));
                                     test.m_environment.set("XDG_RUNTIME_DIR", QFile::encodeName(test.pathOf("open")));
                                     return true;
                                 } },
                    RuntimeRow { "APlainFile",
                                 [](LockPlace& test) {
                                     QFile file(test.pathOf("plain"));
                                     EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                                     test.m_environment.set("XDG_RUNTIME_DIR", QFile::encodeName(test.pathOf("plain")));
                                     return true;
                                 } },
                    RuntimeRow { "OnAFullFileSystem",
                                 [](LockPlace& test) {
                                     test.m_environment.set("XDG_RUNTIME_DIR",
                                                            QFile::encodeName(test.pathOf("runtime")));
                                     return true;
                                 } }),
    [](const auto& row) { return std::string(row.param.name); });

// The lock is made only in folders the user alone may change: the runtime folder where it is
// usable, and a folder of the user's own in the cache folder, made private.
TEST_F(LockPlace, TheLockLivesInAFolderPrivateToTheUser)
{
    ASSERT_TRUE(QDir().mkpath(pathOf("runtime")));
    ASSERT_EQ(::chmod(QFile::encodeName(pathOf("runtime")).constData(), 0700), 0);
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));
    const QString cacheFolder = pathOf("home/.cache/aphorel");
    const auto heldIn = [&](bool withRuntime) {
        return m_user->run([&] {
            if (withRuntime)
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pathOf("runtime")));
            LockFileInstanceGuard guard(QStringLiteral("aphorel"));
            if (guard.isAnotherCopyRunning())
                return 1;
            const QString held = QFileInfo(guard.heldLockPath()).path();
            struct stat status { };
            if (::lstat(QFile::encodeName(held).constData(), &status) != 0 || status.st_uid != ::geteuid()
                || (status.st_mode & 077) != 0)
                return 2;
            if (held == pathOf("runtime"))
                return 10;
            return held == cacheFolder ? 11 : 3;
        });
    };
    const ChildOutcome inRuntime = heldIn(true);
    EXPECT_TRUE(inRuntime.exitedWith(10)) << inRuntime.describe();
    struct stat cache { };
    ASSERT_EQ(::lstat(QFile::encodeName(cacheFolder).constData(), &cache), 0) << "the cache folder holds a lock too";
    EXPECT_EQ(cache.st_mode & 077, 0U);

    const ChildOutcome inCache = heldIn(false);
    EXPECT_TRUE(inCache.exitedWith(11)) << inCache.describe();

    // A cache folder someone opened up is made private again before it holds a lock.
    ASSERT_EQ(::chmod(QFile::encodeName(cacheFolder).constData(), 0777), 0);
    const ChildOutcome reopened = heldIn(false);
    EXPECT_TRUE(reopened.exitedWith(11)) << reopened.describe();
}

// A copy started from the desktop holds a lock in the cache folder as well as in the runtime
// folder, so that a start without the runtime folder (su, ssh, cron) sees it.
TEST_F(LockPlace, AStartWithoutTheRuntimeFolderSeesACopyThatHasOne)
{
    ASSERT_TRUE(QDir().mkpath(pathOf("runtime")));
    ASSERT_EQ(::chmod(QFile::encodeName(pathOf("runtime")).constData(), 0700), 0);
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));
    const ChildOutcome outcome = m_user->run([&] {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pathOf("runtime")));
        LockFileInstanceGuard desktop(QStringLiteral("aphorel"));
        if (desktop.isAnotherCopyRunning())
            return 1;
        const ChildOutcome fromSu = RunInChild([] {
            qunsetenv("XDG_RUNTIME_DIR");
            return LockFileInstanceGuard(QStringLiteral("aphorel")).isAnotherCopyRunning() ? 10 : 2;
        });
        return fromSu.exitedWith(10) ? 10 : 3;
    });
    EXPECT_TRUE(outcome.exitedWith(10)) << outcome.describe();
}

// A copy that found the runtime folder full holds its lock in the cache folder; one started
// after the runtime folder has room again must still see it.
TEST_F(LockPlace, ACopyHoldingItsLockInTheCacheFolderIsSeenOnceTheRuntimeFolderHasRoom)
{
    ASSERT_TRUE(QDir().mkpath(pathOf("runtime")));
    ScratchFileSystem runtime(pathOf("runtime"), "size=16k,nr_inodes=2,mode=0700");
    if (!runtime.isMounted())
        GTEST_SKIP() << "only the superuser can mount a small file system";
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));
    const QString filler = pathOf("runtime/filler");
    ASSERT_GE(ScratchFileSystem::fillUp(filler), 0);
    m_environment.set("XDG_RUNTIME_DIR", QFile::encodeName(pathOf("runtime")));

    const ChildOutcome starts = m_user->run([&] {
        LockFileInstanceGuard first(QStringLiteral("aphorel"));
        if (first.isAnotherCopyRunning() || QFileInfo(first.heldLockPath()).path() == pathOf("runtime"))
            return 1;
        // Room again; the runtime folder would take a lock now.
        if (!QFile::remove(filler))
            return 2;
        LockFileInstanceGuard second(QStringLiteral("aphorel"));
        return second.isAnotherCopyRunning() ? 0 : 3;
    });
    EXPECT_TRUE(starts.exitedWith(0)) << starts.describe();
}

namespace {

struct LeftoverRow {
    const char* name;
    // Puts something where the lock goes; returns false to skip the row.
    std::function<bool(const QString& lock, const OrdinaryUser& user)> make;
    // Whether the lock can still be taken (and then keeps a second copy out); where it cannot,
    // both copies start.
    bool lockable;
};

void PrintTo(const LeftoverRow& row, std::ostream* out)
{
    *out << row.name;
}

class LeftoverLock : public testing::TestWithParam<LeftoverRow> { };

bool writeLock(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Whatever lies where the lock goes, no start waits for ever nor is turned away by a lock that
// no running copy holds.
TEST_P(LeftoverLock, NeverBlocksAStart)
{
    QTemporaryDir folder;
    const auto user = OrdinaryUser::find();
    if (!user)
        GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
    ASSERT_TRUE(OrdinaryUser::letThrough(folder.path()));
    const QString locks = folder.filePath(QStringLiteral("locks"));
    ASSERT_TRUE(QDir().mkpath(locks));
    ASSERT_TRUE(user->handOver(locks));
    const QString lock = locks + QStringLiteral("/aphorel.lock");
    if (!GetParam().make(lock, *user))
        GTEST_SKIP() << "this leftover cannot be made here";
    const QStringList before = treeOf(folder.path());

    const ChildOutcome starts = user->run(
        [&] {
            auto first = LockFileInstanceGuard::atPath(lock);
            const bool firstBlocked = first->isAnotherCopyRunning();
            auto second = LockFileInstanceGuard::atPath(lock);
            return (firstBlocked ? 1 : 0) | (second->isAnotherCopyRunning() ? 2 : 0);
        },
        10s);

    EXPECT_TRUE(starts.exitedWith(GetParam().lockable ? SecondSeesTheFirst : 0)) << starts.describe();
    if (!GetParam().lockable) {
        EXPECT_EQ(treeOf(folder.path()), before) << "what was in the way changed";
    }
    ::chmod(QFile::encodeName(locks).constData(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, LeftoverLock,
    testing::Values(
        LeftoverRow { "Folder",
                      [](const QString& lock, const OrdinaryUser&) { return QDir().mkpath(lock + "/inside"); }, false },
        LeftoverRow { "Fifo",
                      [](const QString& lock, const OrdinaryUser&) {
                          return ::mkfifo(QFile::encodeName(lock).constData(), 0666) == 0;
                      },
                      false },
        LeftoverRow { "DanglingLink",
                      [](const QString& lock, const OrdinaryUser&) { return QFile::link(lock + ".nowhere", lock); },
                      false },
        LeftoverRow { "LinkToAnotherFile",
                      [](const QString& lock, const OrdinaryUser& user) {
                          return writeLock(lock + ".other", "kept") && user.handOver(lock + ".other")
                              && QFile::link(lock + ".other", lock);
                      },
                      false },
        LeftoverRow {
            "EmptyFile",
            [](const QString& lock, const OrdinaryUser& user) { return writeLock(lock, {}) && user.handOver(lock); },
            true },
        LeftoverRow { "DeadProcess",
                      [](const QString& lock, const OrdinaryUser& user) {
                          return writeLock(lock, "2147483000\naphorel\nlocalhost\n") && user.handOver(lock);
                      },
                      true },
        // A live process that is no copy of ours, and holds nothing.
        LeftoverRow { "UnrelatedLiveProcess",
                      [](const QString& lock, const OrdinaryUser& user) {
                          return writeLock(lock, QByteArray::number(::getpid()) + "\naphorel\nlocalhost\n")
                              && user.handOver(lock);
                      },
                      true },
        LeftoverRow { "AnotherUsersFile",
                      [](const QString& lock, const OrdinaryUser& user) {
                          return !user.isThisProcess() && writeLock(lock, "1\naphorel\nlocalhost\n")
                              && ::chmod(QFile::encodeName(lock).constData(), 0600) == 0;
                      },
                      false },
        LeftoverRow { "ReadOnlyFolder",
                      [](const QString& lock, const OrdinaryUser&) {
                          return ::chmod(QFile::encodeName(QFileInfo(lock).path()).constData(), 0555) == 0;
                      },
                      false }),
    [](const auto& row) { return std::string(row.param.name); });

// With every place for the lock taken by something in the way, the program still starts.
TEST_F(LockPlace, WhereNoLockCanBeMadeTheProgramStartsAnyway)
{
    ASSERT_TRUE(QDir().mkpath(pathOf("runtime/aphorel.lock")));
    ASSERT_EQ(::chmod(QFile::encodeName(pathOf("runtime")).constData(), 0700), 0);
    ASSERT_TRUE(QDir().mkpath(pathOf("home/.cache")));
    QFile inTheWay(pathOf("home/.cache/aphorel"));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));
    m_environment.set("XDG_RUNTIME_DIR", QFile::encodeName(pathOf("runtime")));

    const ChildOutcome starts = m_user->run([&] { return twoStartsFrom(pathOf("first"), pathOf("second")); });
    EXPECT_TRUE(starts.exitedWith(0)) << starts.describe();

    // With the cache folder free again, the lock goes there and keeps the second copy out.
    ASSERT_TRUE(QFile::remove(pathOf("home/.cache/aphorel")));
    const ChildOutcome later = m_user->run([&] { return twoStartsFrom(pathOf("first"), pathOf("second")); });
    EXPECT_TRUE(later.exitedWith(SecondSeesTheFirst)) << later.describe();
}

} // namespace aphorel
