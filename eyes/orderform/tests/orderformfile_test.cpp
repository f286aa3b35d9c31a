#include "filecontent.h"
#include "fusefatfilesystem.h"
#include "killedpresses.h"
#include "orderform.h"
#include "orderformfile.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace glowerbox {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool entryExists(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

class OrderFormFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_directory.isValid()); }

    QString pathOf(const QString& name) const { return m_directory.filePath(name); }
    QString orderPath() const { return pathOf(QStringLiteral("order.txt")); }

    QTemporaryDir m_directory;
    const std::string m_form = BuildOrderForm();
};

TEST_F(OrderFormFile, FreshDirectoryGetsTheWholeForm)
{
    const OrderFormWrite write = WriteOrderFormIfAbsent(orderPath(), m_form);
    EXPECT_EQ(write.result, OrderFormFileResult::Written);
    const QFileInfo written(orderPath());
    EXPECT_TRUE(written.isFile());
    EXPECT_FALSE(written.isSymLink());
    EXPECT_EQ(readAll(orderPath()), QByteArray::fromStdString(m_form));
    // What the writer says it wrote is the file now at that name.
    struct stat placed { };
    ASSERT_EQ(::lstat(QFile::encodeName(orderPath()).constData(), &placed), 0);
    ASSERT_TRUE(write.written);
    EXPECT_EQ(*write.written, FileIdentity::of(placed));
}

TEST_F(OrderFormFile, SecondPressKeepsTheUsersEdits)
{
    ASSERT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form).result, OrderFormFileResult::Written);
    {
        QFile file(orderPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Today's Date: 3 May 1996\r\n");
    }
    EXPECT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form).result, OrderFormFileResult::AlreadyPresent);
    EXPECT_EQ(readAll(orderPath()), QByteArray("Today's Date: 3 May 1996\r\n"));

    // Once the user deletes it, the next press writes a fresh form.
    ASSERT_TRUE(QFile::remove(orderPath()));
    EXPECT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form).result, OrderFormFileResult::Written);
    EXPECT_EQ(readAll(orderPath()), QByteArray::fromStdString(m_form));
}

enum class ExistingEntry { Folder, LinkToFile, DanglingLink, LinkToFolder };

class OrderFormFileExisting : public OrderFormFile, public testing::WithParamInterface<ExistingEntry> { };

TEST_P(OrderFormFileExisting, IsLeftAloneAndNeverFollowed)
{
    const QString target = pathOf(QStringLiteral("elsewhere"));
    switch (GetParam()) {
    case ExistingEntry::Folder:
        ASSERT_TRUE(QDir(m_directory.path()).mkdir(QStringLiteral("order.txt")));
        break;
    case ExistingEntry::LinkToFile: {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone else's file");
        file.close();
        ASSERT_TRUE(QFile::link(target, orderPath()));
        break;
    }
    case ExistingEntry::DanglingLink:
        ASSERT_TRUE(QFile::link(target, orderPath()));
        break;
    case ExistingEntry::LinkToFolder:
        ASSERT_TRUE(QDir(m_directory.path()).mkdir(QStringLiteral("elsewhere")));
        ASSERT_TRUE(QFile::link(target, orderPath()));
        break;
    }
    const QFileInfo before(orderPath());

    EXPECT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form).result, OrderFormFileResult::AlreadyPresent);

    const QFileInfo after(orderPath());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    switch (GetParam()) {
    case ExistingEntry::Folder:
        EXPECT_TRUE(QDir(orderPath()).isEmpty());
        break;
    case ExistingEntry::LinkToFile:
        EXPECT_EQ(readAll(target), QByteArray("someone else's file"));
        break;
    case ExistingEntry::DanglingLink:
        EXPECT_FALSE(entryExists(target)) << "the link was followed";
        break;
    case ExistingEntry::LinkToFolder:
        EXPECT_TRUE(QDir(target).isEmpty());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, OrderFormFileExisting,
                         testing::Values(ExistingEntry::Folder, ExistingEntry::LinkToFile, ExistingEntry::DanglingLink,
                                         ExistingEntry::LinkToFolder),
                         [](const testing::TestParamInfo<ExistingEntry>& row) {
                             switch (row.param) {
                             case ExistingEntry::Folder:
                                 return "Folder";
                             case ExistingEntry::LinkToFile:
                                 return "LinkToFile";
                             case ExistingEntry::DanglingLink:
                                 return "DanglingLink";
                             case ExistingEntry::LinkToFolder:
                                 return "LinkToFolder";
                             }
                             return "";
                         });

// Places where no file can be made, whoever asks.
TEST_F(OrderFormFile, UncreatableFileFails)
{
    QFile plain(pathOf(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(m_directory.path()).mkdir(QStringLiteral("removed")));
    ASSERT_TRUE(QDir(m_directory.path()).rmdir(QStringLiteral("removed")));

    for (const QString& folder : { QStringLiteral("plain"), QStringLiteral("removed") }) {
        SCOPED_TRACE(folder.toStdString());
        const QString path = pathOf(folder + QStringLiteral("/order.txt"));
        EXPECT_EQ(WriteOrderFormIfAbsent(path, m_form).result, OrderFormFileResult::CreateFailed);
        EXPECT_FALSE(entryExists(path));
    }
}

// The superuser writes into any directory, so as root the check runs in a child process that
// has become "nobody" first.
TEST_F(OrderFormFile, ReadOnlyDirectoryFails)
{
    const QString folder = pathOf(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir(m_directory.path()).mkdir(QStringLiteral("readonly")));
    ASSERT_TRUE(QFile::setPermissions(folder,
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    ASSERT_TRUE(
        QFile::setPermissions(m_directory.path(), QFile::permissions(m_directory.path()) | QFileDevice::ExeOther));
    const QString path = folder + QStringLiteral("/order.txt");

    if (::geteuid() != 0) {
        EXPECT_EQ(WriteOrderFormIfAbsent(path, m_form).result, OrderFormFileResult::CreateFailed);
        EXPECT_FALSE(entryExists(path));
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "running as root and there is no user \"nobody\" to drop to";

    constexpr int Unreachable = 90;
    constexpr int NotDropped = 91;
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            ::_exit(NotDropped);
        // The folder must be reachable, or this would prove something else.
        struct stat status { };
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
            ::_exit(Unreachable);
        ::_exit(static_cast<int>(WriteOrderFormIfAbsent(path, m_form).result));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == Unreachable)
        GTEST_SKIP() << "the temporary folder " << m_directory.path().toStdString()
                     << " lies where \"nobody\" cannot reach it";
    ASSERT_NE(WEXITSTATUS(status), NotDropped);
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(OrderFormFileResult::CreateFailed));
    EXPECT_FALSE(entryExists(path));
}

// Lowers the largest file size this process may write, as a full disk would stop a write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};

// Where a form can be placed without replacing anything, no writer leaves an empty order.txt:
// an empty one is the user's and stays as it is, without a form being written to find that
// out, which a file-size limit would stop (or its signal end the program).
TEST_F(OrderFormFile, UsersEmptyFileIsKept)
{
    ASSERT_TRUE(writeFile(orderPath(), ""));
    OrderFormWrite write;
    {
        FileSizeLimit limit(0);
        ASSERT_TRUE(limit.isActive());
        write = WriteOrderFormIfAbsent(orderPath(), m_form);
    }
    EXPECT_EQ(write.result, OrderFormFileResult::AlreadyPresent);
    EXPECT_FALSE(write.written);
    EXPECT_TRUE(entryExists(orderPath()));
    EXPECT_EQ(QFileInfo(orderPath()).size(), 0);
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "order.txt" });
}

class OrderFormFileWriteFailure : public OrderFormFile, public testing::WithParamInterface<rlim_t> { };

TEST_P(OrderFormFileWriteFailure, LeavesNoFileBehind)
{
    OrderFormFileResult result;
    {
        FileSizeLimit limit(GetParam());
        ASSERT_TRUE(limit.isActive());
        result = WriteOrderFormIfAbsent(orderPath(), m_form).result;
    }
    EXPECT_EQ(result, OrderFormFileResult::WriteFailed);
    EXPECT_FALSE(entryExists(orderPath()));

    // Nothing broken stays in the way of the next press.
    EXPECT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form).result, OrderFormFileResult::Written);
    EXPECT_EQ(readAll(orderPath()), QByteArray::fromStdString(m_form));
}

// 0: the write fails outright; 100: it stops short after the first 100 bytes.
INSTANTIATE_TEST_SUITE_P(Limits, OrderFormFileWriteFailure, testing::Values(0, 100),
                         [](const testing::TestParamInfo<rlim_t>& row) {
                             return row.param == 0 ? std::string("NothingWritten") : std::string("ShortWrite");
                         });

bool killBeforeRenamingOverTheOrderForm = false;

} // namespace

// The writer's plain rename, which on file systems without an exclusive one puts the form over
// the empty file that took its name: a test can have the writer killed right before it.
extern "C" int rename(const char* from, const char* to) noexcept
{
    if (killBeforeRenamingOverTheOrderForm && std::string_view(to).ends_with("order.txt"))
        ::raise(SIGKILL);
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace {

// A FAT through FUSE, which has neither an exclusive rename nor hard links, as the user.
class OrderFormOnFat : public OrderFormFile {
protected:
    void SetUp() override
    {
        OrderFormFile::SetUp();
        const auto user = OrdinaryUser::find();
        if (!user)
            GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
        m_user.emplace(*user);
        ASSERT_TRUE(OrdinaryUser::letThrough(m_directory.path()));
        ASSERT_TRUE(QDir().mkpath(fatPath()));
        m_fat.emplace(fatPath(), &*m_user);
        if (!m_fat->isMounted())
            GTEST_SKIP() << m_fat->whyNotMounted().toStdString();
    }
    QString fatPath() const { return pathOf(QStringLiteral("fat")); }
    QString formOnFat() const { return fatPath() + QStringLiteral("/order.txt"); }
    // Writes as the user; the result as its number, or -1 when the writer did not end by itself.
    int writeAsUser(const QString& path) const
    {
        const ChildOutcome write = m_user->run(
            [&] { return static_cast<int>(WriteOrderFormIfAbsent(path, m_form).result); });
        return write.ending == ChildOutcome::Ending::Exited ? write.exitCode : -1;
    }

    std::optional<OrdinaryUser> m_user;
    std::optional<FuseFatFileSystem> m_fat;
};

} // namespace

TEST_F(OrderFormOnFat, WritesTheWholeFormOnceAndLeavesNothingBeside)
{
    EXPECT_EQ(writeAsUser(formOnFat()), static_cast<int>(OrderFormFileResult::Written));
    EXPECT_EQ(readAll(formOnFat()), QByteArray::fromStdString(m_form));
    // fusefat leaves O_TRUNC undone: the user's copy is written anew.
    ASSERT_TRUE(QFile::remove(formOnFat()));
    ASSERT_TRUE(writeFile(formOnFat(), "filled in"));
    EXPECT_EQ(writeAsUser(formOnFat()), static_cast<int>(OrderFormFileResult::AlreadyPresent));
    EXPECT_EQ(readAll(formOnFat()), QByteArray("filled in"));
    EXPECT_EQ(QDir(fatPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList { "order.txt" });
}

// Killed after its empty file took the name and before the form went over it: the next write
// finds an empty file of the user's where nothing else could have left one, and fills it.
TEST_F(OrderFormOnFat, AWriterKilledBetweenCreateAndWriteLeavesWhatTheNextOneFills)
{
    const ChildOutcome killed = m_user->run([&] {
        killBeforeRenamingOverTheOrderForm = true;
        WriteOrderFormIfAbsent(formOnFat(), m_form);
        return 0;
    });
    ASSERT_EQ(killed.ending, ChildOutcome::Ending::Killed) << killed.describe();
    ASSERT_TRUE(entryExists(formOnFat())) << "the writer was not killed where this test means";
    EXPECT_EQ(QFileInfo(formOnFat()).size(), 0);

    EXPECT_EQ(writeAsUser(formOnFat()), static_cast<int>(OrderFormFileResult::Written));
    EXPECT_EQ(readAll(formOnFat()), QByteArray::fromStdString(m_form));
}

// Writers killed at any moment, in one fresh folder after another: each order.txt is absent,
// empty (and then filled by the next write) or whole, never a part of the form.
TEST_F(OrderFormOnFat, WritersKilledAnywhereLeaveNoPartialForm)
{
    const std::optional<QStringList> pressed = PressesKilledAtRandom(
        fatPath(), *m_user, 12, 1995, std::chrono::microseconds(5000), std::chrono::microseconds(45000),
        [&](const QString& folder) { WriteOrderFormIfAbsent(folder + QStringLiteral("/order.txt"), m_form); });
    ASSERT_TRUE(pressed);
    int whole = 0;
    int emptied = 0;
    for (const QString& folder : *pressed) {
        const QString order = folder + QStringLiteral("/order.txt");
        if (!entryExists(order))
            continue;
        if (QFileInfo(order).size() == 0) {
            ++emptied;
            EXPECT_EQ(writeAsUser(order), static_cast<int>(OrderFormFileResult::Written));
        } else {
            ++whole;
        }
        ASSERT_EQ(readAll(order), QByteArray::fromStdString(m_form)) << folder.toStdString();
    }
    EXPECT_GT(pressed->size(), 12) << "too few presses to tell";
    EXPECT_GT(whole, 0) << "no write finished: the kills came too early to tell (" << emptied << " left empty)";
}

} // namespace glowerbox
