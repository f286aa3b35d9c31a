// The setting where its bytes are hostile: values that would have QSettings decode serialized
// data without end, a file at the size limit, and folders whose names are not UTF-8. Every
// check runs as an ordinary user in a child process with a deadline, so that a crash or a hang
// fails the test rather than ending the run.
#include "failure.h"
#include "filecontent.h"
#include "inisettingsstore.h"
#include "lockfileinstanceguard.h"
#include "ordinaryuser.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "randomsettingreading.h"

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <ostream>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

using namespace std::chrono_literals;

namespace {

const QString Application = QStringLiteral("Aphorel");
const QString Section = QStringLiteral("Info");
const QString Key = QStringLiteral("Random");

enum Answer { Stored = 10, WriteFailed, ReadOn, ReadOff, ReadMismatch };

int readAnswer(const IniSettingsStore& store)
{
    switch (readingOf(store.read(Application, Section, Key, QStringLiteral("0")).toStdString())) {
    case Reading::On:
        return ReadOn;
    case Reading::Off:
        return ReadOff;
    case Reading::Mismatch:
        return ReadMismatch;
    }
    return 0;
}

int toggleAnswer(IniSettingsStore& store, const char* value)
{
    try {
        store.write(Application, Section, Key, QString::fromLatin1(value));
        return Stored;
    } catch (const Failure&) {
        return WriteFailed;
    }
}

class HostileBytes : public testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.isValid());
        const auto user = OrdinaryUser::find();
        if (!user)
            GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
        m_user.emplace(*user);
        ASSERT_TRUE(OrdinaryUser::letThrough(m_top.path()));
    }
    QString root() const { return m_top.filePath(QStringLiteral("config")); }
    QString iniPath() const { return root() + QStringLiteral("/Aphorel/Aphorel.ini"); }
    QByteArray top() const { return QFile::encodeName(m_top.path()); }

    QTemporaryDir m_top;
    std::optional<OrdinaryUser> m_user;
};

// A QVariant list nested `depth` deep as QDataStream lays it out: its type (9, a list), a null
// flag in streams of Qt 4.2 and later, and its count of items; the innermost list is empty.
QByteArray nestedList(int depth, bool nullFlag)
{
    const QByteArray type("\0\0\0\x09", 4);
    const QByteArray flag = nullFlag ? QByteArray(1, '\0') : QByteArray();
    return (type + flag + QByteArray("\0\0\0\x01", 4)).repeated(depth) + type + flag + QByteArray(4, '\0');
}

// 800 KB: within the size limit, and far deeper than any stack.
const QByteArray deepVariant = "@Variant(" + nestedList(100000, false) + ')';
const QByteArray deepDateTime = "@DateTime(" + nestedList(100000, true) + ')';

struct CraftedRow {
    const char* name;
    QByteArray before;
    int reading;
    QByteArray afterToggleOn;
};

void PrintTo(const CraftedRow& row, std::ostream* out)
{
    *out << row.name;
}

class CraftedValue : public HostileBytes, public testing::WithParamInterface<CraftedRow> { };

} // namespace

// A serialized value QSettings would decode recursively crashed every start with SIGSEGV. It is
// never decoded, wherever it stands in the section and however it is spelled: the setting reads
// as the rest of the file says (a serialized value of its own is no number: a type mismatch),
// and a toggle replaces only the setting's line.
TEST_P(CraftedValue, NeitherCrashesNorHangsAReadOrAToggle)
{
    const CraftedRow& row = GetParam();
    ASSERT_LE(row.before.size(), IniSettingsStore::SizeLimit);
    ASSERT_TRUE(writeFile(iniPath(), row.before));
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));

    const ChildOutcome read = m_user->run([&] { return readAnswer(IniSettingsStore(root())); }, 30s);
    EXPECT_TRUE(read.exitedWith(row.reading)) << read.describe();

    const ChildOutcome toggle = m_user->run(
        [&] {
            IniSettingsStore store(root());
            return toggleAnswer(store, "-1");
        },
        30s);
    EXPECT_TRUE(toggle.exitedWith(Stored)) << toggle.describe();
    EXPECT_TRUE(contentOf(iniPath()) == row.afterToggleOn) << "the file became something else";
}

INSTANTIATE_TEST_SUITE_P(
    Files, CraftedValue,
    testing::Values(CraftedRow { "TheSettingItself", "[Info]\nRandom=" + deepVariant + '\n', ReadMismatch,
                                 "[Info]\nRandom=-1\n" },
                    CraftedRow { "AnotherKeyOfTheSection", "[Info]\nOther=" + deepVariant + "\nRandom=0\n", ReadOff,
                                 "[Info]\nOther=" + deepVariant + "\nRandom=-1\n" },
                    CraftedRow { "ADateTime", "[Info]\nRandom=0\nWhen=" + deepDateTime + '\n', ReadOff,
                                 "[Info]\nRandom=-1\nWhen=" + deepDateTime + '\n' },
                    CraftedRow { "SpelledWithEscapesAndQuotes",
                                 "[Info]\nRandom=0\nOther=\\x40Var\"\"iant(" + deepVariant.mid(9) + '\n', ReadOff,
                                 "[Info]\nRandom=-1\nOther=\\x40Var\"\"iant(" + deepVariant.mid(9) + '\n' },
                    CraftedRow { "OneItemOfAList", "[Info]\nOther=1, " + deepVariant + "\nRandom=0\n", ReadOff,
                                 "[Info]\nOther=1, " + deepVariant + "\nRandom=-1\n" }),
    [](const auto& row) { return std::string(row.param.name); });

namespace {

// The settings after a comment that brings the file to `size` bytes.
QByteArray filledTo(const QByteArray& settings, qint64 size)
{
    return "; " + QByteArray(size - settings.size() - 3, 'x') + '\n' + settings;
}

struct LimitRow {
    const char* name;
    QByteArray before;
    const char* value;
    QByteArray after; // a null array: the file stays as it was
    int reading; // the next start's
};

void PrintTo(const LimitRow& row, std::ostream* out)
{
    *out << row.name;
}

class SizeLimitEdit : public HostileBytes, public testing::WithParamInterface<LimitRow> { };

constexpr qint64 Limit = IniSettingsStore::SizeLimit;

} // namespace

// A toggle that would take the file past the size limit made it unreadable for good; such an
// edit is not written, and the file keeps its value.
TEST_P(SizeLimitEdit, NeverTakesTheFilePastTheLimit)
{
    const LimitRow& row = GetParam();
    ASSERT_TRUE(writeFile(iniPath(), row.before));
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));

    const ChildOutcome toggle = m_user->run([&] {
        IniSettingsStore store(root());
        return toggleAnswer(store, row.value);
    });
    EXPECT_TRUE(toggle.exitedWith(row.after.isNull() ? WriteFailed : Stored)) << toggle.describe();
    const QByteArray after = contentOf(iniPath());
    EXPECT_LE(after.size(), Limit);
    EXPECT_TRUE(after == (row.after.isNull() ? row.before : row.after)) << "the file holds something else";
    const ChildOutcome read = m_user->run([&] { return readAnswer(IniSettingsStore(root())); });
    EXPECT_TRUE(read.exitedWith(row.reading)) << read.describe();
}

INSTANTIATE_TEST_SUITE_P(
    Files, SizeLimitEdit,
    testing::Values(LimitRow { "GrowingPastTheLimit", filledTo("[Info]\nRandom=0\n", Limit), "-1", {}, ReadOff },
                    LimitRow {
                        "AddingTheKeyPastTheLimit", filledTo("[Info]\nOther=1\n", Limit - 9), "-1", {}, ReadOff },
                    LimitRow { "GrowingToTheLimit", filledTo("[Info]\nRandom=0\n", Limit - 1), "-1",
                               filledTo("[Info]\nRandom=-1\n", Limit), ReadOn },
                    LimitRow { "ShrinkingAtTheLimit", filledTo("[Info]\nRandom=-1\n", Limit), "0",
                               filledTo("[Info]\nRandom=0\n", Limit - 1), ReadOff }),
    [](const auto& row) { return std::string(row.param.name); });

namespace {

// Each variable names a folder in the test's top folder; unset where empty.
struct FolderRow {
    const char* name;
    QByteArray home;
    QByteArray configHome;
    QByteArray cacheHome;
    QByteArray runtimeDir;
    QByteArray settingsFile;
    // Every folder there should be afterwards, the settings' and the single-copy lock's among them.
    std::set<QByteArray> folders;
};

void PrintTo(const FolderRow& row, std::ostream* out)
{
    *out << row.name;
}

class ByteFolders : public HostileBytes, public testing::WithParamInterface<FolderRow> { };

// Every folder below `folder`, named relative to it, in its own bytes.
void collectFolders(const QByteArray& folder, const QByteArray& prefix, std::set<QByteArray>& found)
{
    DIR* directory = ::opendir(folder.constData());
    if (!directory)
        return;
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        struct stat status { };
        if (name == "." || name == ".." || ::lstat((folder + '/' + name).constData(), &status) != 0
            || !S_ISDIR(status.st_mode))
            continue;
        found.insert(prefix + name);
        collectFolders(folder + '/' + name, prefix + name + '/', found);
    }
    ::closedir(directory);
}

} // namespace

// A home folder (or XDG folder) whose name is not UTF-8 was decoded to text and lost: the setting
// was not read, and a second home named with U+FFFD was made beside the real one. The setting,
// the writers' lock beside it and the single-copy lock all stay in the folders the environment
// names, byte for byte.
TEST_P(ByteFolders, KeepTheFoldersTheEnvironmentNames)
{
    const FolderRow& row = GetParam();
    const QByteArray settingsFile = top() + '/' + row.settingsFile;
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(top() + "/ascii")));
    for (const QByteArray& folder : { row.home, row.cacheHome, row.runtimeDir }) {
        if (!folder.isEmpty()) {
            ASSERT_EQ(::mkdir((top() + '/' + folder).constData(), 0700), 0);
        }
    }
    for (qsizetype slash = settingsFile.indexOf('/', top().size() + 1); slash >= 0;
         slash = settingsFile.indexOf('/', slash + 1))
        ::mkdir(settingsFile.left(slash).constData(), 0755);
    {
        const int file = ::open(settingsFile.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        const QByteArray on = "[Info]\nRandom=-1\n";
        ASSERT_EQ(::write(file, on.constData(), static_cast<size_t>(on.size())), on.size());
        ::close(file);
    }
    // As the user's own: the folders collected below are those made before and by the child.
    std::set<QByteArray> made;
    collectFolders(top(), {}, made);
    for (const QByteArray& folder : made) {
        ASSERT_TRUE(::geteuid() != 0
                    || ::lchown((top() + '/' + folder).constData(), m_user->uid(), m_user->gid()) == 0);
    }
    ASSERT_TRUE(::geteuid() != 0 || ::lchown(settingsFile.constData(), m_user->uid(), m_user->gid()) == 0);

    const ChildOutcome outcome = m_user->run([&] {
        const std::pair<const char*, QByteArray> variables[] = {
            { "HOME", row.home },
            { "XDG_CONFIG_HOME", row.configHome },
            { "XDG_CACHE_HOME", row.cacheHome },
            { "XDG_RUNTIME_DIR", row.runtimeDir },
        };
        for (const auto& [name, value] : variables) {
            if (value.isEmpty())
                ::unsetenv(name);
            else
                ::setenv(name, (top() + '/' + value).constData(), 1);
        }
        IniSettingsStore store;
        if (readAnswer(store) != ReadOn)
            return 1;
        if (toggleAnswer(store, "0") != Stored)
            return 2;
        LockFileInstanceGuard first(QStringLiteral("aphorel"));
        if (first.isAnotherCopyRunning())
            return 3;
        LockFileInstanceGuard second(QStringLiteral("aphorel"));
        return second.isAnotherCopyRunning() ? 0 : 4;
    });

    EXPECT_TRUE(outcome.exitedWith(0)) << outcome.describe()
                                       << " (1: not read, 2: not written, 3 and 4: no single-copy lock)";
    QByteArray after;
    {
        const int file = ::open(settingsFile.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(file, 0);
        char buffer[64] = {};
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        ::close(file);
        after = QByteArray(buffer, got > 0 ? got : 0);
    }
    EXPECT_EQ(after.toStdString(), "[Info]\nRandom=0\n");
    std::set<QByteArray> folders;
    collectFolders(top(), {}, folders);
    std::set<QByteArray> expected = row.folders;
    expected.insert("ascii");
    EXPECT_EQ(folders, expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, ByteFolders,
                         testing::Values(FolderRow { "HomeNotUtf8",
                                                     "jos\xe9",
                                                     {},
                                                     {},
                                                     {},
                                                     "jos\xe9/.config/Aphorel/Aphorel.ini",
                                                     { "jos\xe9", "jos\xe9/.config", "jos\xe9/.config/Aphorel",
                                                       "jos\xe9/.cache", "jos\xe9/.cache/aphorel" } },
                                         FolderRow { "ConfigAndCacheHomesNotUtf8",
                                                     "ascii/home",
                                                     "conf\xff",
                                                     "cache\xe9\x80",
                                                     {},
                                                     "conf\xff/Aphorel/Aphorel.ini",
                                                     { "ascii/home", "conf\xff", "conf\xff/Aphorel", "cache\xe9\x80",
                                                       "cache\xe9\x80/aphorel" } },
                                         FolderRow { "RuntimeDirNotUtf8",
                                                     "ascii/home",
                                                     {},
                                                     {},
                                                     "run\xe9",
                                                     "ascii/home/.config/Aphorel/Aphorel.ini",
                                                     // The single-copy lock is held in the cache folder too.
                                                     { "ascii/home", "ascii/home/.config", "ascii/home/.config/Aphorel",
                                                       "ascii/home/.cache", "ascii/home/.cache/aphorel", "run\xe9" } }),
                         [](const auto& row) { return std::string(row.param.name); });

namespace {

// Where a reading or a toggle once needed a writable folder for QSettings' copy, or room under
// the file-size limit for it.
struct NoRoomRow {
    const char* name;
    bool readOnlyTmp; // /tmp read-only, as when another user filled it
    bool noFileSize; // ulimit -f 0
};

void PrintTo(const NoRoomRow& row, std::ostream* out)
{
    *out << row.name;
}

class NoRoomForACopy : public HostileBytes, public testing::WithParamInterface<NoRoomRow> { };

QStringList entriesOf(const QByteArray& folder)
{
    return QDir(QFile::decodeName(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Mounts /tmp again, read-only, for this process alone (a mount namespace of its own), but for
// `kept` below it, which stays writable as a home folder in /tmp would.
bool makeTmpReadOnlyHere(const QByteArray& kept)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount(kept.constData(), kept.constData(), nullptr, MS_BIND, nullptr) == 0
        && ::mount("/tmp", "/tmp", nullptr, MS_BIND | MS_REC, nullptr) == 0
        && ::mount(nullptr, "/tmp", nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace

// The stored choice is read, and a click saves, with no runtime folder, /tmp read-only and no
// file-size allowance (su, ssh and cron leave XDG_RUNTIME_DIR unset; any user can fill /tmp).
// QSettings reads the bytes from memory, so nothing appears in any folder, not even for a
// moment, and a kill has nothing to leave behind.
TEST_P(NoRoomForACopy, TheChoiceIsReadAndSavedWithoutOne)
{
    const NoRoomRow& row = GetParam();
    if (row.readOnlyTmp && ::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can mount /tmp read-only for one process";
    ASSERT_TRUE(writeFile(iniPath(), "; mine\n[Info]\nRandom=-1\n"));
    const QByteArray temporary = top() + "/temporary";
    ASSERT_EQ(::mkdir(temporary.constData(), 0700), 0);
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));

    const ChildOutcome outcome = RunInChild([&] {
        if (row.readOnlyTmp && !makeTmpReadOnlyHere(top()))
            return 1;
        if (!m_user->become())
            return 2;
        if (row.readOnlyTmp && ::access("/tmp", W_OK) == 0)
            return 1;
        ::unsetenv("XDG_RUNTIME_DIR");
        // Without a runtime folder, a copy went to $TMPDIR, else /tmp. Where /tmp is read-only
        // there is no other place; elsewhere a writable $TMPDIR shows that nothing goes there.
        if (row.readOnlyTmp)
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", temporary.constData(), 1);
        if (row.noFileSize) {
            const rlimit none { 0, 0 };
            ::signal(SIGXFSZ, SIG_IGN);
            if (::setrlimit(RLIMIT_FSIZE, &none) != 0)
                return 3;
        }
        IniSettingsStore store(root());
        if (readAnswer(store) != ReadOn)
            return 4;
        if (!entriesOf(temporary).isEmpty())
            return 5;
        // With no file-size allowance the new file cannot be written, as the user's README says.
        if (row.noFileSize)
            return toggleAnswer(store, "0") == WriteFailed ? 0 : 6;
        if (toggleAnswer(store, "0") != Stored || readAnswer(store) != ReadOff)
            return 7;
        return entriesOf(temporary).isEmpty() ? 0 : 5;
    });
    EXPECT_TRUE(outcome.exitedWith(0))
        << outcome.describe() << " (1: no read-only /tmp here, 4: not read, 5: a copy in $TMPDIR, 7: not saved)";
    EXPECT_EQ(contentOf(iniPath()), row.noFileSize ? "; mine\n[Info]\nRandom=-1\n" : "; mine\n[Info]\nRandom=0\n");
}

INSTANTIATE_TEST_SUITE_P(Places, NoRoomForACopy,
                         testing::Values(NoRoomRow { "ReadOnlyTmp", true, false },
                                         NoRoomRow { "NoFileSizeAllowance", false, true },
                                         NoRoomRow { "Neither", true, true }),
                         [](const auto& row) { return std::string(row.param.name); });

// The password database's home folder is taken byte for byte too.
TEST(UserFolderBytes, PasswordDatabaseHomeKeepsItsBytes)
{
    const UserFolders folders({}, QByteArray("/home/jos\xe9/"));
    EXPECT_EQ(folders.home(), QByteArray("/home/jos\xe9"));
    EXPECT_EQ(folders.configHome(), QByteArray("/home/jos\xe9/.config"));
    EXPECT_EQ(folders.cacheHome(), QByteArray("/home/jos\xe9/.cache"));
    EXPECT_EQ(IniSettingsStore(folders.configHome()).encodedFilePath(Application),
              QByteArray("/home/jos\xe9/.config/Aphorel/Aphorel.ini"));
}

// Qt makes $XDG_RUNTIME_DIR when it is missing, relative or not; a relative one made a folder
// wherever the viewer was started. Relative XDG folders are dropped before Qt reads them.
TEST(UserFolderBytes, RelativeXdgFoldersAreForgottenBeforeQtReadsThem)
{
    const ChildOutcome outcome = RunInChild([] {
        ::setenv("XDG_RUNTIME_DIR", "run/user", 1);
        ::setenv("XDG_CONFIG_HOME", "/home/ann/config", 1);
        ::setenv("XDG_DATA_HOME", "./data", 1);
        ::setenv("XDG_STATE_HOME", "state", 1);
        ::setenv("XDG_DATA_DIRS", "/usr/local/share:share:/usr/share:", 1);
        ::setenv("XDG_CONFIG_DIRS", "etc/xdg", 1);
        ForgetRelativeXdgFolders();
        const auto is = [](const char* name, const char* value) {
            const char* set = ::getenv(name);
            return value ? set && QByteArray(set) == value : set == nullptr;
        };
        if (!is("XDG_RUNTIME_DIR", nullptr) || !is("XDG_DATA_HOME", nullptr) || !is("XDG_STATE_HOME", nullptr))
            return 1;
        if (!is("XDG_CONFIG_HOME", "/home/ann/config"))
            return 2;
        if (!is("XDG_DATA_DIRS", "/usr/local/share:/usr/share") || !is("XDG_CONFIG_DIRS", nullptr))
            return 3;
        return 0;
    });
    EXPECT_TRUE(outcome.exitedWith(0)) << outcome.describe();
}

} // namespace aphorel
