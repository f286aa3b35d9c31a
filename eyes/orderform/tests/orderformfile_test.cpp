#include "orderform.h"
#include "orderformfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
    EXPECT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form), OrderFormFileResult::Written);
    const QFileInfo written(orderPath());
    EXPECT_TRUE(written.isFile());
    EXPECT_FALSE(written.isSymLink());
    EXPECT_EQ(readAll(orderPath()), QByteArray::fromStdString(m_form));
}

TEST_F(OrderFormFile, SecondPressKeepsTheUsersEdits)
{
    ASSERT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form), OrderFormFileResult::Written);
    {
        QFile file(orderPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Today's Date: 3 May 1996\r\n");
    }
    EXPECT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form), OrderFormFileResult::AlreadyPresent);
    EXPECT_EQ(readAll(orderPath()), QByteArray("Today's Date: 3 May 1996\r\n"));

    // Once the user deletes it, the next press writes a fresh form.
    ASSERT_TRUE(QFile::remove(orderPath()));
    EXPECT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form), OrderFormFileResult::Written);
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

    EXPECT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form), OrderFormFileResult::AlreadyPresent);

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
        EXPECT_EQ(WriteOrderFormIfAbsent(path, m_form), OrderFormFileResult::CreateFailed);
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
        EXPECT_EQ(WriteOrderFormIfAbsent(path, m_form), OrderFormFileResult::CreateFailed);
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
        ::_exit(static_cast<int>(WriteOrderFormIfAbsent(path, m_form)));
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

class OrderFormFileWriteFailure : public OrderFormFile, public testing::WithParamInterface<rlim_t> { };

TEST_P(OrderFormFileWriteFailure, LeavesNoFileBehind)
{
    OrderFormFileResult result;
    {
        FileSizeLimit limit(GetParam());
        ASSERT_TRUE(limit.isActive());
        result = WriteOrderFormIfAbsent(orderPath(), m_form);
    }
    EXPECT_EQ(result, OrderFormFileResult::WriteFailed);
    EXPECT_FALSE(entryExists(orderPath()));

    // Nothing broken stays in the way of the next press.
    EXPECT_EQ(WriteOrderFormIfAbsent(orderPath(), m_form), OrderFormFileResult::Written);
    EXPECT_EQ(readAll(orderPath()), QByteArray::fromStdString(m_form));
}

// 0: the write fails outright; 100: it stops short after the first 100 bytes.
INSTANTIATE_TEST_SUITE_P(Limits, OrderFormFileWriteFailure, testing::Values(0, 100),
                         [](const testing::TestParamInfo<rlim_t>& row) {
                             return row.param == 0 ? std::string("NothingWritten") : std::string("ShortWrite");
                         });

} // namespace

} // namespace glowerbox
