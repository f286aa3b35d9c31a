// The copy a toggle writes before it takes the file's place, caught at the moment its first
// byte is written, and left behind by a kill at that moment: it must already be as private as
// the file, so another local user can read nothing through it, then or afterwards.
#include "failure.h"
#include "filecontent.h"
#include "inisettingsstore.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Set in a writer before it toggles: it stops itself just before the first byte goes into a
// copy, so the test can look at the copy as it is at that moment.
bool stopBeforeFirstCopyWrite = false;

bool isSettingsCopy(int descriptor)
{
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    return length > 0 && std::string_view(path, static_cast<std::size_t>(length)).find(".saving-") != std::string::npos;
}

} // namespace

// Every write of this program comes here first.
extern "C" ssize_t write(int descriptor, const void* bytes, size_t count)
{
    if (stopBeforeFirstCopyWrite && count > 0 && isSettingsCopy(descriptor)) {
        stopBeforeFirstCopyWrite = false;
        ::raise(SIGSTOP);
    }
    return ::syscall(SYS_write, descriptor, bytes, count);
}

namespace aphorel {

using namespace std::chrono_literals;

namespace {

// Another local user, neither the owner nor in the file's group.
constexpr uid_t OtherUser = 1; // daemon
constexpr gid_t OtherGroup = 1;

struct CopyRow {
    const char* name;
    std::optional<mode_t> fileMode; // nothing: there is no file yet
    mode_t umask;
    mode_t expectedMode;
};

void PrintTo(const CopyRow& row, std::ostream* out)
{
    *out << row.name;
}

class PrivateCopy : public testing::TestWithParam<CopyRow> {
protected:
    QString root() const { return m_top.filePath(QStringLiteral("config")); }
    QString folder() const { return root() + QStringLiteral("/Aphorel"); }
    QString iniPath() const { return folder() + QStringLiteral("/Aphorel.ini"); }
    QStringList copies() const
    {
        return QDir(folder()).entryList({ QStringLiteral("Aphorel.ini.saving-*") },
                                        QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir m_top;
};

std::string octal(mode_t mode)
{
    std::ostringstream text;
    text << std::oct << (mode & 07777);
    return text.str();
}

// Whether another user could open the file for reading.
bool otherUserCanRead(const QString& path)
{
    const ChildOutcome opened = RunInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(OtherGroup) != 0 || ::setuid(OtherUser) != 0)
            return 2;
        return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK) >= 0 ? 1 : 0;
    });
    EXPECT_EQ(opened.ending, ChildOutcome::Ending::Exited) << opened.describe();
    EXPECT_NE(opened.exitCode, 2) << "could not become another user";
    return opened.exitedWith(1);
}

} // namespace

TEST_P(PrivateCopy, IsAsPrivateAsTheFileBeforeItHoldsAByte)
{
    const CopyRow& row = GetParam();
    ASSERT_TRUE(m_top.isValid());
    const auto user = OrdinaryUser::find();
    if (!user)
        GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
    ASSERT_TRUE(OrdinaryUser::letThrough(m_top.path()));
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    if (row.fileMode) {
        ASSERT_TRUE(writeFile(iniPath(), "; mine\n[Info]\nRandom=0\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), *row.fileMode), 0);
    }
    ASSERT_TRUE(user->handOverTree(m_top.path()));

    const pid_t writer = ::fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        if (!user->become())
            ::_exit(1);
        ::umask(row.umask);
        stopBeforeFirstCopyWrite = true;
        try {
            IniSettingsStore(root()).write(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Random"),
                                           QStringLiteral("-1"));
        } catch (const Failure&) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (::waitpid(writer, &status, WUNTRACED | WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    if (!WIFSTOPPED(status))
        ::kill(writer, SIGKILL);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the writer never wrote a copy";

    const QStringList inTheMiddle = copies();
    ASSERT_EQ(inTheMiddle.size(), 1) << inTheMiddle.join(' ').toStdString();
    const QString copy = folder() + QLatin1Char('/') + inTheMiddle.front();
    struct stat copyStatus { };
    ASSERT_EQ(::lstat(QFile::encodeName(copy).constData(), &copyStatus), 0);
    EXPECT_EQ(copyStatus.st_size, 0) << "stopped before the first byte";
    EXPECT_EQ(octal(copyStatus.st_mode), octal(row.expectedMode));
    EXPECT_EQ(copyStatus.st_uid, user->uid());
    if (::geteuid() == 0 && (row.expectedMode & 004) == 0) {
        EXPECT_FALSE(otherUserCanRead(copy)) << "another user can open the copy and read it as it is filled";
    }

    // Killed there, the writer leaves the copy as it was.
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_EQ(::lstat(QFile::encodeName(copy).constData(), &copyStatus), 0);
    EXPECT_EQ(octal(copyStatus.st_mode), octal(row.expectedMode));
}

INSTANTIATE_TEST_SUITE_P(Files, PrivateCopy,
                         testing::Values(CopyRow { "PrivateFile", 0600, 022, 0600 },
                                         CopyRow { "GroupReadableFile", 0640, 022, 0640 },
                                         CopyRow { "ReadOnlyForOthersUnderAStrictUmask", 0644, 077, 0644 },
                                         CopyRow { "NewFileUnderAStrictUmask", std::nullopt, 077, 0600 },
                                         CopyRow { "NewFileUnderTheUsualUmask", std::nullopt, 022, 0644 }),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace aphorel
