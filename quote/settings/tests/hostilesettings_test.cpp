// The settings file where an ordinary user meets it: linked in by a dotfile manager, replaced by
// a FIFO or a device, grown huge, beside lock files it cannot remove, on a full or read-only
// file system, and with a home folder the environment does not name. Every check that touches
// files runs as an ordinary user in a child process with a deadline, so a hang fails the test
// rather than stopping the run.
#include "atomicreplace.h"
#include "environmentchange.h"
#include "failure.h"
#include "filecontent.h"
#include "fusefatfilesystem.h"
#include "inisettingsstore.h"
#include "lockholder.h"
#include "ordinaryuser.h"
#include "scratchfilesystem.h"
#include "userfolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace aphorel {

using namespace std::chrono_literals;

namespace {

const QString Application = QStringLiteral("Aphorel");
const QString Section = QStringLiteral("Info");
const QString Key = QStringLiteral("Random");

// The user's own file: a comment, another section and the key.
const QByteArray userFile = "; mine\n[Shell]\nalias ll=ls -l\n[Info]\nRandom=0\n";
const QByteArray userFileOn = "; mine\n[Shell]\nalias ll=ls -l\n[Info]\nRandom=-1\n";

enum Answer { Stored = 10, WriteFailed, WriterBusy, ReadOn, ReadOff };

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

mode_t typeOf(const QString& path)
{
    struct stat status { };
    return ::lstat(encoded(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

int toggleOn(const QString& root)
{
    try {
        const SettingsStore::WriteOutcome outcome = IniSettingsStore(root).write(Application, Section, Key,
                                                                                 QStringLiteral("-1"));
        return outcome == SettingsStore::WriteOutcome::Written ? Stored : WriterBusy;
    } catch (const Failure&) {
        return WriteFailed;
    }
}

int readMode(const QString& root)
{
    return IniSettingsStore(root).read(Application, Section, Key, QStringLiteral("0")) == QStringLiteral("-1")
        ? ReadOn
        : ReadOff;
}

// A temporary folder the ordinary user can reach, with a configuration folder of theirs in it.
class HostileSettings : public testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.isValid());
        const auto user = OrdinaryUser::find();
        if (!user)
            GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
        m_user.emplace(*user);
        ASSERT_TRUE(OrdinaryUser::letThrough(m_top.path()));
        ASSERT_TRUE(QDir().mkpath(settingsFolder()));
    }
    // Folders a test closed are opened again, so that the temporary folder can go.
    void TearDown() override
    {
        QDirIterator folders(m_top.path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (folders.hasNext())
            ::chmod(encoded(folders.next()).constData(), 0755);
    }
    QString root() const { return m_top.filePath(QStringLiteral("config")); }
    QString settingsFolder() const { return root() + QStringLiteral("/Aphorel"); }
    QString iniPath() const { return settingsFolder() + QStringLiteral("/Aphorel.ini"); }
    QString pathOf(const QString& name) const { return m_top.filePath(name); }
    // Everything made so far becomes the user's.
    void handOver() { ASSERT_TRUE(m_user->handOverTree(m_top.path())); }
    ChildOutcome asUser(const std::function<int()>& check, std::chrono::milliseconds timeout = 15s)
    {
        return m_user->run(check, timeout);
    }

    QTemporaryDir m_top;
    std::optional<OrdinaryUser> m_user;
};

struct LinkRow {
    const char* name;
    // Makes what Aphorel.ini is to lead to; returns the path the link names, or an empty text
    // to skip the row.
    std::function<QString(HostileSettings&)> makeTarget;
    bool storable;
};

void PrintTo(const LinkRow& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsLink : public HostileSettings, public testing::WithParamInterface<LinkRow> { };

} // namespace

// Dotfile managers link the file in: a toggle keeps the link and rewrites the regular file it
// leads to, keeping its permissions; it never writes through to anything else.
TEST_P(SettingsLink, KeepsTheLinkAndWritesOnlyAWritableRegularTarget)
{
    const LinkRow& row = GetParam();
    const QString linkText = row.makeTarget(*this);
    if (linkText.isEmpty())
        GTEST_SKIP() << "cannot make this kind of file here";
    const QString linkTarget = QDir::cleanPath(QDir(settingsFolder()).absoluteFilePath(linkText));
    // Where a chain of links ends.
    const QString canonical = QFileInfo(linkTarget).canonicalFilePath();
    const QString target = canonical.isEmpty() ? linkTarget : canonical;
    ASSERT_TRUE(QFile::link(linkText, iniPath()));
    handOver();
    struct stat before { };
    const bool targetExisted = ::lstat(encoded(target).constData(), &before) == 0;
    const QByteArray contentBefore = S_ISREG(before.st_mode) ? contentOf(target) : QByteArray();

    const ChildOutcome toggle = asUser([&] { return toggleOn(root()); });

    EXPECT_TRUE(toggle.exitedWith(row.storable ? Stored : WriteFailed)) << toggle.describe();
    EXPECT_TRUE(QFileInfo(iniPath()).isSymLink()) << "the link was replaced";
    EXPECT_EQ(QFile::symLinkTarget(iniPath()), linkTarget);
    struct stat after { };
    ASSERT_EQ(::lstat(encoded(target).constData(), &after) == 0, targetExisted) << "the target was made or removed";
    if (!targetExisted)
        return;
    EXPECT_EQ(after.st_mode, before.st_mode) << "the target changed its kind or permissions";
    if (S_ISREG(after.st_mode)) {
        EXPECT_EQ(contentOf(target), row.storable ? userFileOn : contentBefore);
    } else {
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    // Reading follows the link to a regular file, and reads anything else as no setting,
    // without waiting.
    const ChildOutcome read = asUser([&] { return readMode(root()); });
    EXPECT_TRUE(read.exitedWith(row.storable ? ReadOn : ReadOff)) << read.describe();
}

namespace {

QString dotfile(HostileSettings& test, mode_t mode)
{
    const QString path = test.pathOf(QStringLiteral("dotfiles/aphorel/Aphorel.ini"));
    EXPECT_TRUE(writeFile(path, userFile));
    EXPECT_EQ(::chmod(encoded(path).constData(), mode), 0);
    return path;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Targets, SettingsLink,
    testing::Values(
        LinkRow { "FileInADotfilesFolder", [](HostileSettings& test) { return dotfile(test, 0640); }, true },
        LinkRow { "RelativeLink",
                  [](HostileSettings& test) {
                      dotfile(test, 0600);
                      return QStringLiteral("../../dotfiles/aphorel/Aphorel.ini");
                  },
                  true },
        LinkRow { "ChainOfLinks",
                  [](HostileSettings& test) {
                      const QString file = dotfile(test, 0644);
                      const QString middle = test.pathOf(QStringLiteral("dotfiles/current.ini"));
                      EXPECT_TRUE(QFile::link(file, middle));
                      return middle;
                  },
                  true },
        LinkRow { "ReadOnlyFile", [](HostileSettings& test) { return dotfile(test, 0444); }, false },
        LinkRow { "FileInAFolderTheUserMayNotWrite",
                  [](HostileSettings& test) {
                      const QString file = dotfile(test, 0644);
                      // Made the user's below, then closed again by the test's own hand.
                      const QString folder = QFileInfo(file).path();
                      EXPECT_EQ(::chmod(encoded(folder).constData(), 0555), 0);
                      return file;
                  },
                  false },
        LinkRow { "Fifo",
                  [](HostileSettings& test) {
                      const QString fifo = test.pathOf(QStringLiteral("fifo"));
                      return ::mkfifo(encoded(fifo).constData(), 0666) == 0 ? fifo : QString();
                  },
                  false },
        LinkRow { "Device",
                  [](HostileSettings& test) {
                      // A node of its own for the null device, never the one in /dev.
                      const QString device = test.pathOf(QStringLiteral("null"));
                      return ::mknod(encoded(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? device
                                                                                                      : QString();
                  },
                  false },
        LinkRow { "Folder",
                  [](HostileSettings& test) {
                      const QString folder = test.pathOf(QStringLiteral("folder"));
                      EXPECT_TRUE(QDir().mkpath(folder));
                      return folder;
                  },
                  false },
        LinkRow { "Dangling", [](HostileSettings& test) { return test.pathOf(QStringLiteral("missing.ini")); },
                  false }),
    [](const auto& row) { return std::string(row.param.name); });

// The superuser may write anything: as root the toggle must still refuse a device.
TEST_F(HostileSettings, TheSuperuserNeverWritesThroughALinkToADevice)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser could write to the device";
    const QString device = pathOf(QStringLiteral("zero"));
    if (::mknod(encoded(device).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    ASSERT_TRUE(QFile::link(device, iniPath()));

    const ChildOutcome toggle = RunInChild([&] { return toggleOn(root()); }, 15s);

    EXPECT_TRUE(toggle.exitedWith(WriteFailed)) << toggle.describe();
    EXPECT_EQ(typeOf(device), mode_t(S_IFCHR)) << "the device was replaced";
    EXPECT_EQ(entriesOf(m_top.path()), QStringList({ "config", "zero" }));
}

// A FIFO where the file should be once hung the start for ever in open().
TEST_F(HostileSettings, AFifoInPlaceOfTheFileIsNeitherWaitedForNorReplaced)
{
    ASSERT_EQ(::mkfifo(encoded(iniPath()).constData(), 0666), 0);
    handOver();

    const ChildOutcome read = asUser([&] { return readMode(root()); });
    EXPECT_TRUE(read.exitedWith(ReadOff)) << read.describe();
    const ChildOutcome toggle = asUser([&] { return toggleOn(root()); });
    EXPECT_TRUE(toggle.exitedWith(WriteFailed)) << toggle.describe();
    EXPECT_EQ(typeOf(iniPath()), mode_t(S_IFIFO));
}

// A file far beyond any setting (a 139 MB file once took 39 s and 640 MB) reads as unreadable,
// and a toggle leaves it alone.
TEST_F(HostileSettings, AFileBeyondTheSizeLimitIsNotRead)
{
    QByteArray start = "[Info]\nRandom=-1\n";
    ASSERT_TRUE(writeFile(iniPath(), start));
    // Sparse: the size without the disk space.
    ASSERT_EQ(::truncate(encoded(iniPath()).constData(), IniSettingsStore::SizeLimit + 1), 0);
    handOver();

    const ChildOutcome read = asUser([&] { return readMode(root()); });
    EXPECT_TRUE(read.exitedWith(ReadOff)) << read.describe();
    const ChildOutcome toggle = asUser([&] { return toggleOn(root()); });
    EXPECT_TRUE(toggle.exitedWith(WriteFailed)) << toggle.describe();
    EXPECT_EQ(QFileInfo(iniPath()).size(), IniSettingsStore::SizeLimit + 1);
    EXPECT_TRUE(contentOf(iniPath()).startsWith(start));

    // At the limit it is still a setting.
    ASSERT_EQ(::truncate(encoded(iniPath()).constData(), IniSettingsStore::SizeLimit), 0);
    const ChildOutcome atLimit = asUser([&] { return readMode(root()); });
    EXPECT_TRUE(atLimit.exitedWith(ReadOn)) << atLimit.describe();
}

// Files at the size limit built to make a reader slow: the read and a toggle still end
// within their deadline.
TEST_F(HostileSettings, FilesAtTheSizeLimitAreReadAndToggledWithoutDelay)
{
    const auto fill = [](const std::function<QByteArray(int)>& line) {
        QByteArray content = "[Info]\nRandom=-1\n";
        for (int index = 0;; ++index) {
            const QByteArray next = line(index);
            if (content.size() + next.size() > IniSettingsStore::SizeLimit)
                return content;
            content += next;
        }
    };
    const struct {
        const char* name;
        QByteArray content;
    } files[] = {
        { "a section on every line", fill([](int index) { return "[S" + QByteArray::number(index) + "]\n"; }) },
        { "the key on every line", fill([](int) { return QByteArray("[Info]\nRandom=-1\n"); }) },
        { "one endless value", "[Info]\nRandom=" + QByteArray(IniSettingsStore::SizeLimit - 20, '1') },
        { "escapes without end", "[Info]\nRandom=" + QByteArray(IniSettingsStore::SizeLimit - 20, '\\') },
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(writeFile(iniPath(), file.content));
        handOver();
        const ChildOutcome read = asUser([&] { return readMode(root()); }, 20s);
        EXPECT_EQ(read.ending, ChildOutcome::Ending::Exited) << read.describe();
        const ChildOutcome toggle = asUser([&] { return toggleOn(root()); }, 20s);
        EXPECT_EQ(toggle.ending, ChildOutcome::Ending::Exited) << toggle.describe();
    }
}

namespace {

struct LeftoverLockRow {
    const char* name;
    std::function<void(HostileSettings&, const QString& lock)> make;
    bool storable;
    bool needsAnotherUser = false;
};

void PrintTo(const LeftoverLockRow& row, std::ostream* out)
{
    *out << row.name;
}

class LeftoverSettingsLock : public HostileSettings, public testing::WithParamInterface<LeftoverLockRow> { };

} // namespace

// What a crash, a run as another user or a hand leaves where the writer's lock goes, and that
// the program cannot remove: QSettings waited on it without a limit, freezing the window.
TEST_P(LeftoverSettingsLock, NeverHoldsUpAToggle)
{
    const LeftoverLockRow& row = GetParam();
    if (row.needsAnotherUser && m_user->isThisProcess())
        GTEST_SKIP() << "only the superuser can leave a file of another user";
    ASSERT_TRUE(writeFile(iniPath(), userFile));
    const QString lock = iniPath() + QStringLiteral(".lock");
    handOver();
    row.make(*this, lock);

    const ChildOutcome toggle = asUser([&] { return toggleOn(root()); }, 15s);

    EXPECT_TRUE(toggle.exitedWith(row.storable ? Stored : WriteFailed)) << toggle.describe();
    EXPECT_EQ(contentOf(iniPath()), row.storable ? userFileOn : userFile);
    for (const QString& entry : entriesOf(settingsFolder()))
        EXPECT_FALSE(entry.contains(QStringLiteral(".saving-"))) << entry.toStdString();
    ::chmod(encoded(settingsFolder()).constData(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, LeftoverSettingsLock,
    testing::Values(LeftoverLockRow { "Folder",
                                      [](HostileSettings&, const QString& lock) {
                                          EXPECT_TRUE(QDir().mkpath(lock + "/inside"));
                                      },
                                      true },
                    LeftoverLockRow { "Fifo",
                                      [](HostileSettings&, const QString& lock) {
                                          EXPECT_EQ(::mkfifo(encoded(lock).constData(), 0666), 0);
                                      },
                                      true },
                    LeftoverLockRow { "DanglingLink",
                                      [](HostileSettings& test, const QString& lock) {
                                          EXPECT_TRUE(QFile::link(test.pathOf(QStringLiteral("nowhere")), lock));
                                      },
                                      true },
                    // A killed Qt writer's lock, naming a process that is gone, in a folder the user may not
                    // change: it can be neither removed nor replaced, nor can the setting be written.
                    LeftoverLockRow { "StaleLockInAReadOnlyFolder",
                                      [](HostileSettings& test, const QString& lock) {
                                          EXPECT_TRUE(writeFile(lock, "2147483000\naphorel\nlocalhost\n"));
                                          EXPECT_TRUE(test.m_user->handOver(lock));
                                          EXPECT_EQ(::chmod(encoded(test.settingsFolder()).constData(), 0555), 0);
                                      },
                                      false },
                    // Left by a run as another user: the ordinary user can neither open nor remove it.
                    LeftoverLockRow { "AnotherUsersFile",
                                      [](HostileSettings& test, const QString& lock) {
                                          EXPECT_TRUE(writeFile(lock, "1\naphorel\nlocalhost\n"));
                                          EXPECT_EQ(::chmod(encoded(lock).constData(), 0600), 0);
                                          // The folder is the user's, but sticky, as a shared one would be.
                                          EXPECT_EQ(::chmod(encoded(test.settingsFolder()).constData(), 01777), 0);
                                      },
                                      true, true }),
    [](const auto& row) { return std::string(row.param.name); });

// Another writer that holds the lock: the store answers at once that it is busy and writes
// nothing, leaving the waiting to its caller's event loop. Once that writer is gone, the next
// toggle goes through.
TEST_F(HostileSettings, ALiveWriterMakesTheStoreBusyAtOnce)
{
    ASSERT_TRUE(writeFile(iniPath(), userFile));
    handOver();
    std::optional<LockHolder> writer;
    writer.emplace(iniPath() + QStringLiteral(".lock"), &*m_user);
    ASSERT_TRUE(writer->isHolding());

    const ChildOutcome blocked = asUser([&] { return toggleOn(root()); }, 15s);
    writer.reset();

    EXPECT_TRUE(blocked.exitedWith(WriterBusy)) << blocked.describe();
    EXPECT_EQ(contentOf(iniPath()), userFile);

    const ChildOutcome after = asUser([&] { return toggleOn(root()); });
    EXPECT_TRUE(after.exitedWith(Stored)) << after.describe();
    EXPECT_EQ(contentOf(iniPath()), userFileOn);
    EXPECT_EQ(entriesOf(settingsFolder()), QStringList { QStringLiteral("Aphorel.ini") });
}

// In a group-shared folder another user's lock file, open to all and held by that user's writer,
// once kept every save out: it is no writer of this user's, and is passed over.
TEST_F(HostileSettings, AnotherUsersHeldLockIsPassedOver)
{
    if (m_user->isThisProcess())
        GTEST_SKIP() << "only the superuser can hold a lock as another user";
    ASSERT_TRUE(writeFile(iniPath(), userFile));
    handOver();
    const QString lock = iniPath() + QStringLiteral(".lock");
    ASSERT_TRUE(writeFile(lock, {}));
    ASSERT_EQ(::chmod(encoded(lock).constData(), 0666), 0);
    const LockHolder otherWriter(lock);
    ASSERT_TRUE(otherWriter.isHolding());

    const ChildOutcome toggle = asUser([&] { return toggleOn(root()); });
    EXPECT_TRUE(toggle.exitedWith(Stored)) << toggle.describe();
    EXPECT_EQ(contentOf(iniPath()), userFileOn);
    EXPECT_TRUE(QFileInfo::exists(lock)) << "another user's file was removed";
}

// FAT through FUSE keeps no mode, group, ACL or attribute of its own for any file, and answers
// ENOSYS to fchmod: a file saved once was never saved again. What the file system cannot keep
// is no loss; the new file shows all the old one showed.
TEST_F(HostileSettings, SavesOnFatThroughFuse)
{
    const QString fat = pathOf(QStringLiteral("fat"));
    ASSERT_TRUE(QDir().mkpath(fat));
    handOver();
    const FuseFatFileSystem fileSystem(fat, &*m_user);
    if (!fileSystem.isMounted())
        GTEST_SKIP() << fileSystem.whyNotMounted().toStdString();
    const QString fatIni = fat + QStringLiteral("/Aphorel/Aphorel.ini");
    const ChildOutcome written = asUser([&] { return writeFile(fatIni, userFile) ? 0 : 1; });
    ASSERT_TRUE(written.exitedWith(0)) << written.describe();

    const ChildOutcome first = asUser([&] { return toggleOn(fat); });
    EXPECT_TRUE(first.exitedWith(Stored)) << first.describe();
    EXPECT_EQ(contentOf(fatIni), userFileOn);
    const ChildOutcome second = asUser([&] {
        try {
            IniSettingsStore(fat).write(Application, Section, Key, QStringLiteral("0"));
            return readMode(fat);
        } catch (const Failure&) {
            return static_cast<int>(WriteFailed);
        }
    });
    EXPECT_TRUE(second.exitedWith(ReadOff)) << second.describe();
    EXPECT_EQ(contentOf(fatIni), userFile);
    EXPECT_EQ(entriesOf(fat + QStringLiteral("/Aphorel")), QStringList { QStringLiteral("Aphorel.ini") });
}

// A path close to PATH_MAX: the file is read, and saved although "<path>.saving-XXXXXXXX" would
// be too long a path; the copy is made and renamed relative to the folder.
TEST_F(HostileSettings, ALongPathIsSavedAsWellAsRead)
{
    // Folders of 200 characters below the top, down to a settings path of 4,085 characters.
    QString root = m_top.path();
    const QString tail = QStringLiteral("/Aphorel/Aphorel.ini");
    while (root.size() + 1 + 200 + tail.size() < 4085)
        root += u'/' + QString(200, u'd');
    root += u'/' + QString(4085 - root.size() - 1 - tail.size(), u'e');
    ASSERT_EQ((root + tail).size(), 4085);
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Aphorel")));
    ASSERT_TRUE(writeFile(root + tail, userFile));
    handOver();

    const ChildOutcome toggle = asUser([&] { return toggleOn(root) == Stored ? readMode(root) : WriteFailed; });
    EXPECT_TRUE(toggle.exitedWith(ReadOn)) << toggle.describe();
    EXPECT_EQ(contentOf(root + tail), userFileOn);
    EXPECT_EQ(entriesOf(root + QStringLiteral("/Aphorel")), QStringList { QStringLiteral("Aphorel.ini") });
}

namespace {

struct FileSystemRow {
    const char* name;
    const char* options;
    enum class Fault { NoBlocks, NoEntries, ReadOnly } fault;
};

void PrintTo(const FileSystemRow& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsFileSystem : public HostileSettings, public testing::WithParamInterface<FileSystemRow> { };

} // namespace

// On a full or read-only file system a toggle fails, quickly, and leaves the file and the folder
// as they were; reading still works, and once there is room the toggle goes through.
TEST_P(SettingsFileSystem, AToggleThatCannotBeWrittenChangesNothing)
{
    const FileSystemRow& row = GetParam();
    ScratchFileSystem fileSystem(root(), row.options);
    if (!fileSystem.isMounted())
        GTEST_SKIP() << "only the superuser can mount a small file system";
    ASSERT_TRUE(writeFile(iniPath(), userFile));
    handOver();
    const QString filler = root() + QStringLiteral("/filler");
    switch (row.fault) {
    case FileSystemRow::Fault::NoBlocks:
        ASSERT_GE(ScratchFileSystem::fillUp(filler), 0);
        break;
    case FileSystemRow::Fault::NoEntries:
        // Empty files take the entries the file system has left.
        for (int made = 0; writeFile(filler + QString::number(made), {}); ++made)
            ASSERT_LT(made, 100) << "the file system has no limit on entries";
        break;
    case FileSystemRow::Fault::ReadOnly:
        ASSERT_TRUE(fileSystem.makeReadOnly());
        break;
    }

    const ChildOutcome toggle = asUser([&] { return toggleOn(root()); });
    EXPECT_TRUE(toggle.exitedWith(WriteFailed)) << toggle.describe();
    EXPECT_EQ(contentOf(iniPath()), userFile);
    EXPECT_EQ(entriesOf(settingsFolder()), QStringList { QStringLiteral("Aphorel.ini") });
    const ChildOutcome read = asUser([&] { return readMode(root()); });
    EXPECT_TRUE(read.exitedWith(ReadOff)) << read.describe();

    if (row.fault == FileSystemRow::Fault::ReadOnly)
        return;
    for (const QString& entry : entriesOf(root())) {
        if (entry.startsWith(QStringLiteral("filler"))) {
            ASSERT_TRUE(QFile::remove(root() + QLatin1Char('/') + entry));
        }
    }
    const ChildOutcome later = asUser([&] { return toggleOn(root()); });
    EXPECT_TRUE(later.exitedWith(Stored)) << later.describe();
    EXPECT_EQ(contentOf(iniPath()), userFileOn);
}

INSTANTIATE_TEST_SUITE_P(
    FileSystems, SettingsFileSystem,
    testing::Values(FileSystemRow { "NoBlocksLeft", "size=64k,mode=0755", FileSystemRow::Fault::NoBlocks },
                    FileSystemRow { "NoEntriesLeft", "size=1m,nr_inodes=8,mode=0755", FileSystemRow::Fault::NoEntries },
                    FileSystemRow { "ReadOnly", "size=64k,mode=0755", FileSystemRow::Fault::ReadOnly }),
    [](const auto& row) { return std::string(row.param.name); });

// A process killed at any moment of a toggle, as the user and through a dotfile manager's
// link: the file is always the old text or the new, comments and all, and the link stays.
TEST_F(HostileSettings, KillsDuringTogglesThroughALinkLeaveAWholeFile)
{
    const QString target = pathOf(QStringLiteral("dotfiles/Aphorel.ini"));
    ASSERT_TRUE(writeFile(target, userFile));
    ASSERT_TRUE(QFile::link(target, iniPath()));
    handOver();
    std::mt19937 engine(4711);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (!m_user->become())
                ::_exit(1);
            IniSettingsStore store(root());
            for (int toggle = 0;; ++toggle) {
                try {
                    store.write(Application, Section, Key, toggle % 2 ? QStringLiteral("0") : QStringLiteral("-1"));
                } catch (const Failure&) {
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(3000 + engine() % 20000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

        const QByteArray content = contentOf(target);
        ASSERT_TRUE(content == userFile || content == userFileOn) << "round " << round << ": " << content.toStdString();
        ASSERT_EQ(QFileInfo(iniPath()).symLinkTarget(), target);
    }
    // Once the killed writers' copies have stood a while, the next toggle clears them.
    std::this_thread::sleep_for(AbandonedAfter + 500ms);
    const ChildOutcome last = asUser([&] { return toggleOn(root()); });
    EXPECT_TRUE(last.exitedWith(Stored)) << last.describe();
    EXPECT_EQ(contentOf(target), userFileOn);
    EXPECT_EQ(entriesOf(QFileInfo(target).path()), QStringList { QStringLiteral("Aphorel.ini") });
}

namespace {

QString passwordHome()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

struct PathRow {
    const char* name;
    std::optional<QByteArray> home;
    std::optional<QByteArray> configHome;
    // "~" stands for the home folder of the password database.
    const char* expected;
};

void PrintTo(const PathRow& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsPath : public testing::TestWithParam<PathRow> { };

} // namespace

// Without HOME the setting went to "/.config" or was lost; a relative XDG_CONFIG_HOME put it
// under whatever folder the program was started in.
TEST_P(SettingsPath, FollowsTheXdgRules)
{
    const PathRow& row = GetParam();
    EnvironmentChange environment;
    if (row.home)
        environment.set("HOME", *row.home);
    else
        environment.unset("HOME");
    if (row.configHome)
        environment.set("XDG_CONFIG_HOME", *row.configHome);
    else
        environment.unset("XDG_CONFIG_HOME");

    QString expected = QString::fromLatin1(row.expected);
    expected.replace(QStringLiteral("~"), passwordHome() == QStringLiteral("/") ? QString() : passwordHome());
    EXPECT_EQ(IniSettingsStore().filePath(Application), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SettingsPath,
    testing::Values(
        PathRow { "HomeAndConfigHome", "/home/ann", "/srv/ann/config", "/srv/ann/config/Aphorel/Aphorel.ini" },
        PathRow { "HomeOnly", "/home/ann", std::nullopt, "/home/ann/.config/Aphorel/Aphorel.ini" },
        PathRow { "NoHome", std::nullopt, std::nullopt, "~/.config/Aphorel/Aphorel.ini" },
        PathRow { "EmptyHome", "", "", "~/.config/Aphorel/Aphorel.ini" },
        PathRow { "RelativeHome", "ann", std::nullopt, "~/.config/Aphorel/Aphorel.ini" },
        PathRow { "RelativeConfigHome", "/home/ann", "config", "/home/ann/.config/Aphorel/Aphorel.ini" },
        PathRow { "RelativeConfigHomeWithoutHome", std::nullopt, "./config", "~/.config/Aphorel/Aphorel.ini" }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(UserFolders, IgnoresRelativeAndEmptyVariables)
{
    const UserFolders::Environment environment {
        { "HOME", "/home/ann/" },
        { "XDG_CACHE_HOME", "cache" },
        { "XDG_RUNTIME_DIR", "run/user" },
    };
    const UserFolders folders(environment, "/var/lib/ann");
    EXPECT_EQ(folders.home(), QByteArray("/home/ann"));
    EXPECT_EQ(folders.configHome(), QByteArray("/home/ann/.config"));
    EXPECT_EQ(folders.cacheHome(), QByteArray("/home/ann/.cache"));
    EXPECT_EQ(folders.runtimeDir(), QByteArray());

    const UserFolders bare({}, "/");
    EXPECT_EQ(bare.configHome(), QByteArray("/.config")) << "the superuser of a system whose home is the root";
    const UserFolders nobody({}, {});
    EXPECT_EQ(nobody.configHome(), QByteArray()) << "no home anywhere: no folder at all";
    EXPECT_EQ(IniSettingsStore(nobody.configHome()).filePath(Application), QString());
    EXPECT_EQ(IniSettingsStore(QString()).read(Application, Section, Key, QStringLiteral("fallback")),
              QStringLiteral("fallback"));
    EXPECT_THROW(IniSettingsStore(QString()).write(Application, Section, Key, QStringLiteral("-1")), Failure);
}

} // namespace aphorel
