// What a copy killed at the worst moment leaves behind: a lock file made but not yet filled in
// with its process id, or the copy a toggle was filling. Such a lock must not stop the next
// start, nor hold up the next write of the setting; a lock that a live process holds must still
// count. The next toggle removes the copies of killed writers, and only those.
#include "atomicreplace.h"
#include "failure.h"
#include "filecontent.h"
#include "inisettingsstore.h"
#include "lockfileinstanceguard.h"
#include "lockholder.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

namespace aphorel {

namespace {

const QByteArray userFile = "; mine\n[Info]\nRandom=0\n";
const QByteArray userFileOn = "; mine\n[Info]\nRandom=-1\n";

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// What stands beside the settings file: something named like a writer's copy, or the copy of a
// writer that is at work or was killed, of the user or of someone else.
struct LeftoverRow {
    const char* name;
    const char* entry; // beside Aphorel.ini
    enum class Kind { File, Folder, Link } kind = Kind::File;
    enum class Holder { Nobody, TheUser, AnotherUser } holder = Holder::Nobody;
    bool ownedByAnotherUser = false;
    bool old = true; // unchanged for a minute
    bool lockUnusable = false; // a folder where the writers' lock goes
    bool removed = false;
};

void PrintTo(const LeftoverRow& row, std::ostream* out)
{
    *out << row.name;
}

// The user's settings file in a folder of theirs, for toggles made as the user.
class UsersSettings : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.isValid());
        const auto user = OrdinaryUser::find();
        if (!user)
            GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
        m_user.emplace(*user);
        ASSERT_TRUE(OrdinaryUser::letThrough(m_top.path()));
        ASSERT_TRUE(writeFile(iniPath(), userFile));
    }
    QString root() const { return m_top.filePath(QStringLiteral("config")); }
    QString folder() const { return root() + QStringLiteral("/Aphorel"); }
    QString iniPath() const { return folder() + QStringLiteral("/Aphorel.ini"); }
    static int toggle(const QString& root, const QString& value)
    {
        try {
            return IniSettingsStore(root).write(QStringLiteral("Aphorel"), QStringLiteral("Info"),
                                                QStringLiteral("Random"), value)
                    == SettingsStore::WriteOutcome::Written
                ? 0
                : 1;
        } catch (const Failure&) {
            return 1;
        }
    }
    int toggleOnAsUser() const
    {
        return m_user->run([&] { return toggle(root(), QStringLiteral("-1")); }).exitCode;
    }
    QStringList copiesLeft() const
    {
        return QDir(folder()).entryList({ QStringLiteral("*.saving-*") },
                                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_top;
    std::optional<OrdinaryUser> m_user;
};

class SettingsLeftovers : public UsersSettings, public testing::WithParamInterface<LeftoverRow> { };

enum class WritersLock { Usable, Unusable };

class KilledWriters : public UsersSettings, public testing::WithParamInterface<WritersLock> { };

bool backdate(const QString& path)
{
    const timespec minuteAgo[2] = { { ::time(nullptr) - 60, 0 }, { ::time(nullptr) - 60, 0 } };
    return ::utimensat(AT_FDCWD, encoded(path).constData(), minuteAgo, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

// A toggle removes the copies killed writers of the user left, lock or no lock, and nothing
// else: not the copy of a writer at work, nor anyone else's file, nor what is not a copy.
TEST_P(SettingsLeftovers, AToggleRemovesOnlyCopiesNoLiveWriterHolds)
{
    const LeftoverRow& row = GetParam();
    const bool needsAnotherUser = row.ownedByAnotherUser || row.holder == LeftoverRow::Holder::AnotherUser;
    if (needsAnotherUser && m_user->isThisProcess())
        GTEST_SKIP() << "only the superuser can make another user's file";
    const QString entry = folder() + QLatin1Char('/') + QString::fromLatin1(row.entry);
    switch (row.kind) {
    case LeftoverRow::Kind::File:
        ASSERT_TRUE(writeFile(entry, "[Info]\nRandom=half-writ"));
        break;
    case LeftoverRow::Kind::Folder:
        ASSERT_TRUE(QDir().mkpath(entry));
        break;
    case LeftoverRow::Kind::Link:
        ASSERT_TRUE(QFile::link(iniPath(), entry));
        break;
    }
    if (row.lockUnusable) {
        ASSERT_TRUE(QDir().mkpath(iniPath() + QStringLiteral(".lock/inside")));
    }
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));
    if (row.ownedByAnotherUser) {
        ASSERT_EQ(::lchown(encoded(entry).constData(), 0, 0), 0);
    }
    if (row.old) {
        ASSERT_TRUE(backdate(entry));
    }
    std::optional<LockHolder> writer;
    if (row.holder != LeftoverRow::Holder::Nobody) {
        writer.emplace(entry, row.holder == LeftoverRow::Holder::TheUser ? &*m_user : nullptr);
        ASSERT_TRUE(writer->isHolding());
    }

    EXPECT_EQ(toggleOnAsUser(), 0);
    EXPECT_EQ(contentOf(iniPath()), userFileOn);
    struct stat status { };
    EXPECT_EQ(::lstat(encoded(entry).constData(), &status) != 0, row.removed);
    EXPECT_EQ(copiesLeft().size(), row.removed ? 0 : 1) << copiesLeft().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SettingsLeftovers,
    testing::Values(
        LeftoverRow { .name = "CopyOfAKilledWriter", .entry = "Aphorel.ini.saving-1x2y3z", .removed = true },
        LeftoverRow { .name = "CopyOfAKilledWriterWithTheLockUnusable",
                      .entry = "Aphorel.ini.saving-1x2y3z",
                      .lockUnusable = true,
                      .removed = true },
        LeftoverRow { .name = "CopyOfAWriterAtWork",
                      .entry = "Aphorel.ini.saving-1x2y3z",
                      .holder = LeftoverRow::Holder::TheUser },
        LeftoverRow { .name = "CopyOfAWriterAtWorkWithTheLockUnusable",
                      .entry = "Aphorel.ini.saving-1x2y3z",
                      .holder = LeftoverRow::Holder::TheUser,
                      .lockUnusable = true },
        // Made a moment ago by a writer that has not yet locked it.
        LeftoverRow { .name = "CopyJustMade", .entry = "Aphorel.ini.saving-1x2y3z", .old = false },
        LeftoverRow { .name = "AnotherUsersCopyAtWork",
                      .entry = "Aphorel.ini.saving-1x2y3z",
                      .holder = LeftoverRow::Holder::AnotherUser,
                      .ownedByAnotherUser = true },
        LeftoverRow {
            .name = "AnotherUsersAbandonedCopy", .entry = "Aphorel.ini.saving-1x2y3z", .ownedByAnotherUser = true },
        LeftoverRow { .name = "CopyOfAnotherFile", .entry = "Other.ini.saving-1x2y3z" },
        LeftoverRow {
            .name = "FolderNamedLikeACopy", .entry = "Aphorel.ini.saving-1x2y3z", .kind = LeftoverRow::Kind::Folder },
        LeftoverRow {
            .name = "LinkNamedLikeACopy", .entry = "Aphorel.ini.saving-1x2y3z", .kind = LeftoverRow::Kind::Link }),
    [](const auto& row) { return std::string(row.param.name); });

// Writers killed at any moment, with the writers' lock usable and with it unusable: once the
// killed writers' copies have stood a while, the next toggle leaves nothing of them, even when
// it finds the value already stored.
TEST_P(KilledWriters, LeaveNothingForLong)
{
    if (GetParam() == WritersLock::Unusable) {
        ASSERT_TRUE(QDir().mkpath(iniPath() + QStringLiteral(".lock/inside")));
    }
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));
    // Kills land within about two toggles, however long a toggle takes in this build (a
    // sanitizer build takes many times as long).
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(toggleOnAsUser(), 0);
    const auto toggleTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now()
                                                                                  - started);
    const auto killWindow = static_cast<std::mt19937::result_type>(
        std::max<std::int64_t>(20000, 2 * toggleTime.count()));
    std::mt19937 engine(200);
    int leftBehind = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (!m_user->become())
                ::_exit(1);
            for (int count = 0;; ++count)
                toggle(root(), count % 2 ? QStringLiteral("0") : QStringLiteral("-1"));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + engine() % killWindow));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        leftBehind = std::max(leftBehind, static_cast<int>(copiesLeft().size()));
    }
    EXPECT_GT(leftBehind, 0) << "no kill came in the middle of a write: too few rounds to tell";
    std::this_thread::sleep_for(AbandonedAfter + std::chrono::milliseconds(500));

    EXPECT_EQ(toggleOnAsUser(), 0);
    EXPECT_EQ(copiesLeft(), QStringList()) << "at most " << leftBehind << " copies stood at once";
    EXPECT_EQ(contentOf(iniPath()), userFileOn);
}

INSTANTIATE_TEST_SUITE_P(Locks, KilledWriters, testing::Values(WritersLock::Usable, WritersLock::Unusable),
                         [](const auto& row) {
                             return row.param == WritersLock::Usable ? "LockUsable" : "LockUnusable";
                         });

} // namespace aphorel
