// "&View Order Form!" against faults on real file systems: a full disk, a folder the user may
// not write, an entry that appears between the check and the create, links and a folder in
// the way. Whatever happens, nothing that was there is changed, no half-written form stays,
// and the user sees either the form or the error box.
#include "desktopopener.h"
#include "messageboxshower.h"
#include "orderform.h"
#include "sheetservices.h"
#include "showorderform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <string_view>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// Runs once, right after the writer has looked for order.txt and found nothing: the moment
// another program could make the entry before the writer creates its own.
std::function<void()> afterOrderFormFoundAbsent;

}

// The writer looks for the entry with lstat; this stand-in lets a test act in the gap.
extern "C" int lstat(const char* path, struct stat* status) noexcept
{
    const int result = ::fstatat(AT_FDCWD, path, status, AT_SYMLINK_NOFOLLOW);
    if (result != 0 && afterOrderFormFoundAbsent && std::string_view(path).ends_with("order.txt")) {
        const int savedErrno = errno;
        std::exchange(afterOrderFormFoundAbsent, nullptr)();
        errno = savedErrno;
    }
    return result;
}

namespace {

class RecordingOpener : public DesktopOpener {
public:
    void openUrl(const QUrl& url) override { m_opened.append(url); }
    QList<QUrl> m_opened;
};

class RecordingMessageBox : public MessageBoxShower {
public:
    void showMessage(QWidget*, const QString& text, const QString& caption) override
    {
        m_shown.append(caption + QStringLiteral(": ") + text);
    }
    QStringList m_shown;
};

const QString errorBox = QStringLiteral("Glowerkin '95: Error !!! Could not display the Order Form !!!");

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool entryExists(const QString& path)
{
    struct stat status {};
    return ::fstatat(AT_FDCWD, QFile::encodeName(path).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// What a press did: the boxes shown and the documents opened.
struct Press {
    QStringList shown;
    QList<QUrl> opened;
};

// Presses the button with `folder` as the current directory, as the page does.
Press pressIn(const QString& folder)
{
    const QString previous = QDir::currentPath();
    RecordingOpener opener;
    RecordingMessageBox messageBox;
    SheetServices services { [] {}, opener, messageBox };
    if (QDir::setCurrent(folder))
        ShowOrderForm(nullptr, services);
    else
        ADD_FAILURE() << "cannot enter " << folder.toStdString();
    QDir::setCurrent(previous);
    return { messageBox.m_shown, opener.m_opened };
}

QList<QUrl> opening(const QString& path)
{
    return { QUrl::fromLocalFile(path) };
}

class OrderFormFaults : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_directory.isValid()); }
    QString pathOf(const QString& name) const { return m_directory.filePath(name); }
    QString orderPath() const { return pathOf(QStringLiteral("order.txt")); }

    QTemporaryDir m_directory;
    const QByteArray m_form = QByteArray::fromStdString(BuildOrderForm());
};

}

TEST_F(OrderFormFaults, FreshFolderGetsTheWholeFormAndOpensIt)
{
    const Press press = pressIn(m_directory.path());
    EXPECT_TRUE(press.shown.isEmpty());
    EXPECT_EQ(press.opened, opening(orderPath()));
    EXPECT_EQ(contentOf(orderPath()), m_form);
}

// Another program makes order.txt in the moment between our look and our create.
enum class Intruder { File, LinkToFile, DanglingLink, Folder };

class OrderFormRace : public OrderFormFaults, public testing::WithParamInterface<Intruder> {};

TEST_P(OrderFormRace, EntryMadeBetweenCheckAndCreateIsKeptAndOpened)
{
    const QString victim = pathOf(QStringLiteral("victim"));
    ASSERT_TRUE(writeFile(victim, "someone else's file"));
    const QString missing = pathOf(QStringLiteral("missing"));
    bool intruded = false;
    afterOrderFormFoundAbsent = [&] {
        intruded = true;
        switch (GetParam()) {
        case Intruder::File:
            ASSERT_TRUE(writeFile(orderPath(), "their order"));
            break;
        case Intruder::LinkToFile:
            ASSERT_TRUE(QFile::link(victim, orderPath()));
            break;
        case Intruder::DanglingLink:
            ASSERT_TRUE(QFile::link(missing, orderPath()));
            break;
        case Intruder::Folder:
            ASSERT_TRUE(QDir(m_directory.path()).mkdir(QStringLiteral("order.txt")));
            break;
        }
    };
    const Press press = pressIn(m_directory.path());
    afterOrderFormFoundAbsent = nullptr;

    ASSERT_TRUE(intruded) << "the writer did not look for order.txt before creating it";
    EXPECT_TRUE(press.shown.isEmpty()) << press.shown.join('\n').toStdString();
    EXPECT_EQ(press.opened, opening(orderPath()));
    EXPECT_EQ(contentOf(victim), QByteArray("someone else's file"));
    switch (GetParam()) {
    case Intruder::File:
        EXPECT_EQ(contentOf(orderPath()), QByteArray("their order"));
        break;
    case Intruder::LinkToFile:
        EXPECT_TRUE(QFileInfo(orderPath()).isSymLink());
        break;
    case Intruder::DanglingLink:
        EXPECT_TRUE(QFileInfo(orderPath()).isSymLink());
        EXPECT_FALSE(entryExists(missing)) << "the link was followed";
        break;
    case Intruder::Folder:
        EXPECT_TRUE(QFileInfo(orderPath()).isDir());
        EXPECT_TRUE(QDir(orderPath()).isEmpty());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Intruders, OrderFormRace,
                         testing::Values(Intruder::File, Intruder::LinkToFile, Intruder::DanglingLink,
                                         Intruder::Folder),
                         [](const testing::TestParamInfo<Intruder>& info) {
                             switch (info.param) {
                             case Intruder::File:
                                 return "File";
                             case Intruder::LinkToFile:
                                 return "LinkToFile";
                             case Intruder::DanglingLink:
                                 return "DanglingLink";
                             case Intruder::Folder:
                                 return "Folder";
                             }
                             return "";
                         });

// Entries already there are opened as they are; a link is never followed to write.
TEST_F(OrderFormFaults, LinksAndAFolderInTheWayAreOpenedUnchanged)
{
    const QString victim = pathOf(QStringLiteral("victim"));
    ASSERT_TRUE(writeFile(victim, "someone else's file"));
    const struct {
        const char* name;
        std::function<bool()> make;
    } entries[] = {
        { "link to a file", [&] { return QFile::link(victim, orderPath()); } },
        { "dangling link", [&] { return QFile::link(pathOf(QStringLiteral("missing")), orderPath()); } },
        { "folder", [&] { return QDir(m_directory.path()).mkdir(QStringLiteral("order.txt")); } },
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(entry.make());
        const Press press = pressIn(m_directory.path());
        EXPECT_TRUE(press.shown.isEmpty());
        EXPECT_EQ(press.opened, opening(orderPath()));
        EXPECT_EQ(contentOf(victim), QByteArray("someone else's file"));
        EXPECT_FALSE(entryExists(pathOf(QStringLiteral("missing"))));
        EXPECT_TRUE(QFileInfo(orderPath()).isSymLink() || QDir(orderPath()).isEmpty());
        ASSERT_TRUE(QFile::remove(orderPath()) || QDir(m_directory.path()).rmdir(QStringLiteral("order.txt")));
    }
}

namespace {

// A small file system of its own, mounted over a temporary folder; only the superuser may.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, const char* options)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Writes until the file system refuses, as a disk that has filled up.
qint64 fillUp(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor < 0)
        return -1;
    const QByteArray block(4096, 'x');
    qint64 total = 0;
    for (;;) {
        const ssize_t written = ::write(descriptor, block.constData(), static_cast<size_t>(block.size()));
        if (written <= 0)
            break;
        total += written;
    }
    ::close(descriptor);
    return total;
}

}

// No room left for the form's bytes, or for a new entry at all: the error box, nothing
// opened, no empty or partial order.txt left, and what filled the disk untouched.
TEST_F(OrderFormFaults, FullDiskShowsTheBoxAndLeavesNothingBehind)
{
    const struct {
        const char* name;
        const char* options;
    } disks[] = {
        { "no blocks left", "size=16k,mode=0755" },
        { "no entries left", "size=64k,nr_inodes=2,mode=0755" },
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.name);
        const QString folder = pathOf(QString::fromLatin1(disk.name).replace(' ', '-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        SmallFileSystem fileSystem(folder, disk.options);
        if (!fileSystem.isMounted())
            GTEST_SKIP() << "cannot mount a small file system here (not root?); "
                            "the file-size limit test stands in for a full disk";
        const QString filler = folder + QStringLiteral("/filler");
        const qint64 filled = fillUp(filler);
        ASSERT_GE(filled, 0);

        const Press press = pressIn(folder);
        EXPECT_EQ(press.shown, QStringList { errorBox });
        EXPECT_TRUE(press.opened.isEmpty());
        EXPECT_FALSE(entryExists(folder + QStringLiteral("/order.txt")));
        EXPECT_EQ(QFileInfo(filler).size(), filled);

        // Once there is room again, the next press writes the whole form.
        ASSERT_TRUE(QFile::remove(filler));
        const Press again = pressIn(folder);
        EXPECT_TRUE(again.shown.isEmpty());
        EXPECT_EQ(contentOf(folder + QStringLiteral("/order.txt")), m_form);
    }
}

// A write cut short by the largest file size this process may write: the form stops after
// 100 bytes; the partial file is removed.
TEST_F(OrderFormFaults, ShortWriteShowsTheBoxAndLeavesNothingBehind)
{
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved;
    lowered.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    const Press press = pressIn(m_directory.path());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(press.shown, QStringList { errorBox });
    EXPECT_TRUE(press.opened.isEmpty());
    EXPECT_FALSE(entryExists(orderPath()));
}

// The superuser writes into any folder, so as root the press runs in a child that has become
// "nobody" first.
TEST_F(OrderFormFaults, FolderWithoutWritePermissionShowsTheBox)
{
    const QString folder = pathOf(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_directory.path()).constData(), 0711), 0);

    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && !nobody)
        GTEST_SKIP() << "running as root and there is no user \"nobody\" to drop to";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            ::_exit(2);
        const Press press = pressIn(folder);
        // One letter per outcome: B for the box, O for an opened document.
        QByteArray outcome = QByteArray(press.shown.size(), 'B') + QByteArray(press.opened.size(), 'O');
        if (::write(pipeEnds[1], outcome.constData(), static_cast<size_t>(outcome.size())) != outcome.size())
            ::_exit(3);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray outcome;
    char buffer[16];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(outcome, QByteArray("B")) << "the box alone, nothing opened";
    EXPECT_FALSE(entryExists(folder + QStringLiteral("/order.txt")));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}
