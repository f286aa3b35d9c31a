// The setting where its bytes are hostile: values that would have QSettings decode serialized
// data without end, a file at the size limit, and folders whose names are not UTF-8. Every
// check runs as an ordinary user in a child process with a deadline, so that a crash or a hang
// fails the test rather than ending the run.
#include "failure.h"
#include "filecontent.h"
#include "inisettingsstore.h"
#include "lockfileinstanceguard.h"
#include "ordinaryuser.h"
#include "privateinicopy.h"
#include "scratchfilesystem.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "randomsettingreading.h"

#include <dirent.h>
#include <fcntl.h>
#include <ostream>
#include <set>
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

// The copy QSettings reads goes where the row's folders allow: a private runtime folder first,
// then $TMPDIR, then /tmp.
struct CopyPlaceRow {
    const char* name;
    enum class Runtime { Private, Full, Open, Unset } runtime;
    bool readOnlyTemporary;
    enum class Place { Runtime, Temporary, Elsewhere } expected;
};

void PrintTo(const CopyPlaceRow& row, std::ostream* out)
{
    *out << row.name;
}

class PrivateCopyPlace : public HostileBytes, public testing::WithParamInterface<CopyPlaceRow> { };

int entriesIn(const QByteArray& folder)
{
    return static_cast<int>(QDir(QFile::decodeName(folder))
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                                .size());
}

// The one entry in the folder is a folder of this user's that no one else may enter.
bool holdsOnePrivateFolder(const QByteArray& folder)
{
    const QStringList entries = QDir(QFile::decodeName(folder))
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    struct stat status { };
    return entries.size() == 1 && ::lstat((folder + '/' + QFile::encodeName(entries[0])).constData(), &status) == 0
        && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

} // namespace

// QSettings reads a copy, never the user's file. The copy lies in a folder only the user may
// enter, which goes with the reading; a runtime folder that is full or open to others, or a
// read-only temporary folder, is passed over for the next place.
TEST_P(PrivateCopyPlace, IsPrivateAndGoesWithTheReading)
{
    const CopyPlaceRow& row = GetParam();
    const QByteArray runtime = top() + "/runtime";
    const QByteArray temporary = top() + "/temporary";
    for (const QByteArray& folder : { runtime, temporary })
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    std::optional<ScratchFileSystem> runtimeSystem;
    std::optional<ScratchFileSystem> temporarySystem;
    if (row.runtime == CopyPlaceRow::Runtime::Full) {
        runtimeSystem.emplace(QFile::decodeName(runtime), "size=16k,mode=0700");
        if (!runtimeSystem->isMounted())
            GTEST_SKIP() << "only the superuser can mount a small file system";
        ASSERT_GE(ScratchFileSystem::fillUp(QFile::decodeName(runtime + "/filler")), 0);
    }
    if (row.readOnlyTemporary) {
        temporarySystem.emplace(QFile::decodeName(temporary), "size=16k,mode=0700");
        if (!temporarySystem->isMounted())
            GTEST_SKIP() << "only the superuser can mount a small file system";
    }
    ASSERT_TRUE(m_user->handOverTree(m_top.path()));
    if (row.runtime == CopyPlaceRow::Runtime::Open) {
        ASSERT_EQ(::chmod(runtime.constData(), 0755), 0);
    }
    if (temporarySystem) {
        ASSERT_TRUE(temporarySystem->makeReadOnly());
    }
    const int runtimeBefore = entriesIn(runtime);
    const int temporaryBefore = entriesIn(temporary);

    const ChildOutcome outcome = m_user->run([&] {
        if (row.runtime == CopyPlaceRow::Runtime::Unset)
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
        ::setenv("TMPDIR", temporary.constData(), 1);
        {
            const PrivateIniCopy copy("[Info]\nRandom=-1\n");
            if (copy.text(QStringLiteral("Info/Random")) != QStringLiteral("-1"))
                return 1;
            const bool inRuntime = entriesIn(runtime) > runtimeBefore;
            const bool inTemporary = entriesIn(temporary) > temporaryBefore;
            switch (row.expected) {
            case CopyPlaceRow::Place::Runtime:
                if (!inRuntime || inTemporary || !holdsOnePrivateFolder(runtime))
                    return 2;
                break;
            case CopyPlaceRow::Place::Temporary:
                if (inRuntime || !inTemporary || !holdsOnePrivateFolder(temporary))
                    return 3;
                break;
            case CopyPlaceRow::Place::Elsewhere:
                if (inRuntime || inTemporary)
                    return 4;
                break;
            }
        }
        return entriesIn(runtime) == runtimeBefore && entriesIn(temporary) == temporaryBefore ? 0 : 5;
    });
    EXPECT_TRUE(outcome.exitedWith(0)) << outcome.describe() << " (1: not read, 2 to 4: elsewhere, 5: left behind)";
}

INSTANTIATE_TEST_SUITE_P(Folders, PrivateCopyPlace,
                         testing::Values(CopyPlaceRow { "PrivateRuntimeFolder", CopyPlaceRow::Runtime::Private, false,
                                                        CopyPlaceRow::Place::Runtime },
                                         CopyPlaceRow { "FullRuntimeFolder", CopyPlaceRow::Runtime::Full, false,
                                                        CopyPlaceRow::Place::Temporary },
                                         CopyPlaceRow { "RuntimeFolderOpenToOthers", CopyPlaceRow::Runtime::Open, false,
                                                        CopyPlaceRow::Place::Temporary },
                                         CopyPlaceRow { "ReadOnlyTemporaryFolder", CopyPlaceRow::Runtime::Unset, true,
                                                        CopyPlaceRow::Place::Elsewhere }),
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
