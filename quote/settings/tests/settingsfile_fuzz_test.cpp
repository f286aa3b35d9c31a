// The settings file as the viewer meets it: hand-edited, damaged, unreadable, in a folder it
// cannot write, and killed in the middle of a write. Reading never changes the file; only a
// write (the random-mode toggle) does, and a write is whole or not at all.
//
// The stored text reaches the random-mode rule through Qt's INI notation: surrounding blanks
// go, "..." keeps what it quotes, backslash escapes are decoded, an unquoted comma makes a list
// (read back joined by commas) and ';' starts a comment. Those are the file's own syntax.
#include "failure.h"
#include "filecontent.h"
#include "inisettingsstore.h"
#include "quoteselection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "randomsettingreading.h"
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <pwd.h>
#include <random>

#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace aphorel {

namespace {

const QString Application = QStringLiteral("Aphorel");
const QString Section = QStringLiteral("Info");
const QString Key = QStringLiteral("Random");

// What the window's load makes of the store: the stored text, "0" when there is none.
Reading readingOf(const IniSettingsStore& store)
{
    const QString stored = store.read(Application, Section, Key, QStringLiteral("0"));
    return aphorel::readingOf(stored.toStdString());
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string printable(const QByteArray& bytes)
{
    QByteArray shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\')
            shown += c;
        else
            shown += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    }
    return shown.toStdString();
}

class SettingsFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    QString folder() const { return m_root.filePath(Application); }
    QString iniPath() const { return m_store.filePath(Application); }

    QTemporaryDir m_root;
    IniSettingsStore m_store { m_root.path() };
};

struct FileRow {
    const char* name;
    QByteArray content;
    Reading reading;
};

} // namespace

TEST_F(SettingsFile, EachKindOfFileReadsAsItsClassAndStaysUntouched)
{
    const FileRow rows[] = {
        { "written by the toggle, on", "[Info]\nRandom=-1\n", Reading::On },
        { "written by the toggle, off", "[Info]\nRandom=0\n", Reading::Off },
        { "empty file", "", Reading::Off },
        { "no such key", "[Info]\nOther=1\n", Reading::Off },
        { "key in another section", "[General]\nRandom=-1\n", Reading::Off },
        { "key of another letter case", "[Info]\nrandom=-1\n", Reading::Off },
        { "Windows line ends", "[Info]\r\nRandom=-1\r\n", Reading::On },
        { "byte-order mark", "\xef\xbb\xbf[Info]\nRandom=-1\n", Reading::On },
        { "no line end at the end", "[Info]\nRandom=-1", Reading::On },
        { "blanks around", "[Info]\nRandom =   1   \n", Reading::On },
        { "tabs around", "[Info]\nRandom=\t0\t\n", Reading::Off },
        { "quoted number", "[Info]\nRandom=\"-1\"\n", Reading::On },
        { "quoted blanks around", "[Info]\nRandom=\" 1 \"\n", Reading::On },
        { "escaped digit", "[Info]\nRandom=\\x31\n", Reading::On },
        { "comment after", "[Info]\nRandom=0 ; off for now\n", Reading::Off },
        { "true", "[Info]\nRandom=true\n", Reading::On },
        { "FALSE", "[Info]\nRandom=FALSE\n", Reading::Off },
        { "exponent", "[Info]\nRandom=1e3\n", Reading::On },
        { "zero with decimals", "[Info]\nRandom=0.000\n", Reading::Off },
        { "key twice, last wins", "[Info]\nRandom=-1\nRandom=0\n", Reading::Off },
        { "empty value", "[Info]\nRandom=\n", Reading::Mismatch },
        { "quoted blanks only", "[Info]\nRandom=\"   \"\n", Reading::Mismatch },
        { "word", "[Info]\nRandom=yes\n", Reading::Mismatch },
        { "list", "[Info]\nRandom=1, 0\n", Reading::Mismatch },
        { "hash is no comment", "[Info]\nRandom=1 # on\n", Reading::Mismatch },
        { "open quote", "[Info]\nRandom=\"-1\n", Reading::Mismatch },
        { "hexadecimal", "[Info]\nRandom=0x1\n", Reading::Mismatch },
        { "huge", "[Info]\nRandom=1e999\n", Reading::Mismatch },
        { "a rectangle in Qt's notation", "[Info]\nRandom=@Rect(1 2 3 4)\n", Reading::Mismatch },
        // A stray line elsewhere in a hand-edited file leaves the stored value as it is.
        { "stray line after", "[Info]\nRandom=-1\ngarbage\n", Reading::On },
        { "stray line before", "[Info]\nnonsense\nRandom=-1\n", Reading::On },
        { "broken bytes after", "[Info]\nRandom=-1\n\xff\xfe\x00\x01\n", Reading::On },
        { "stray line, off", "[Info]\nRandom=0\n=\n", Reading::Off },
    };
    for (const FileRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(writeFile(iniPath(), row.content));
        const QStringList before = entriesOf(folder());
        EXPECT_STREQ(nameOf(readingOf(m_store)), nameOf(row.reading)) << printable(row.content);
        EXPECT_EQ(contentOf(iniPath()), row.content) << "reading changed the file";
        EXPECT_EQ(entriesOf(folder()), before) << "reading left something behind";
    }
}

// Random files: lines that look like settings, Qt's @-notations with random payloads, and raw
// bytes. Whatever is in the file, reading it neither crashes, nor gives two answers, nor
// changes it.
TEST_F(SettingsFile, RandomFilesAreReadWithoutHarm)
{
    static const QByteArray pieces[] = {
        "[Info]\n", "[Info", "Random=", "Random",       "=",           "-1",          "0",          "1",      "true",
        "False",    "\"",    "\\",      "\\x",          "\\u",         ",",           ";",          "#",      " ",
        "\t",       "\r\n",  "\n",      "\r",           "@Variant(",   "@ByteArray(", "@Invalid()", "@Rect(", "@Size(",
        "@Point(",  ")",     "\\0",     "\xef\xbb\xbf", "[General]\n", "e9",          "%",
    };
    std::mt19937 engine(5150);
    int counts[3] = {};
    for (int round = 0; round < 3000; ++round) {
        QByteArray content;
        const unsigned length = engine() % 24;
        for (unsigned index = 0; index < length; ++index) {
            if (engine() % 4 == 0)
                content += static_cast<char>(engine() & 0xff);
            else
                content += pieces[engine() % std::size(pieces)];
        }
        if (round % 2 == 0)
            content.prepend("[Info]\nRandom=");
        ASSERT_TRUE(writeFile(iniPath(), content));

        const Reading first = readingOf(m_store);
        const Reading second = readingOf(IniSettingsStore(m_root.path()));
        ++counts[static_cast<int>(first)];
        ASSERT_EQ(first, second) << "round " << round << ": " << printable(content);
        ASSERT_EQ(contentOf(iniPath()), content) << "round " << round << ": reading changed the file";
        ASSERT_EQ(entriesOf(folder()), QStringList { QStringLiteral("Aphorel.ini") }) << "round " << round;
    }
    EXPECT_GT(counts[static_cast<int>(Reading::On)], 10);
    EXPECT_GT(counts[static_cast<int>(Reading::Off)], 300);
    EXPECT_GT(counts[static_cast<int>(Reading::Mismatch)], 300);
}

// A failed toggle write keeps what was stored; the next start reads the old value.
TEST_F(SettingsFile, FolderThatIsAFileIsReadAsNoSettingAndNeverReplaced)
{
    ASSERT_TRUE(writeFile(folder(), "[Info]\nRandom=-1\n"));
    EXPECT_EQ(readingOf(m_store), Reading::Off);
    EXPECT_THROW(m_store.write(Application, Section, Key, QStringLiteral("0")), Failure);
    EXPECT_EQ(contentOf(folder()), QByteArray("[Info]\nRandom=-1\n"));
}

TEST_F(SettingsFile, FileThatIsAFolderIsReadAsNoSettingAndNeverReplaced)
{
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    ASSERT_TRUE(writeFile(iniPath() + QStringLiteral("/inside"), "kept"));
    EXPECT_EQ(readingOf(m_store), Reading::Off);
    EXPECT_THROW(m_store.write(Application, Section, Key, QStringLiteral("-1")), Failure);
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());
    EXPECT_EQ(contentOf(iniPath() + QStringLiteral("/inside")), QByteArray("kept"));
}

namespace {

// Runs `check` in a child process as an ordinary user ("nobody" when we are root), since the
// superuser reads and writes past any permission. The child's exit code is its answer.
constexpr int NotDropped = 120;
std::optional<int> exitCodeAsOrdinaryUser(const std::function<int()>& check)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && !nobody)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == -1)
        return std::nullopt;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            ::_exit(NotDropped);
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Gives a tree to the user the checks run as, and lets that user reach it.
void handOver(const QString& top, const QString& path)
{
    ::chmod(QFile::encodeName(top).constData(), 0711);
    if (::geteuid() != 0)
        return;
    const passwd* nobody = ::getpwnam("nobody");
    for (const QString& entry :
         { path, path + QStringLiteral("/Aphorel"), path + QStringLiteral("/Aphorel/Aphorel.ini") })
        if (QFileInfo::exists(entry)
            && ::chown(QFile::encodeName(entry).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
            ADD_FAILURE() << "cannot hand " << entry.toStdString() << " over";
}

enum ChildAnswer { ReadOn = 10, ReadOff, ReadMismatch, WriteFailed, WriteDone };

int answerOf(Reading reading)
{
    switch (reading) {
    case Reading::On:
        return ReadOn;
    case Reading::Off:
        return ReadOff;
    case Reading::Mismatch:
        return ReadMismatch;
    }
    return 0;
}

} // namespace

TEST_F(SettingsFile, UnreadableFileReadsAsNoSettingAndAToggleStoresTheNewMode)
{
    const QString root = m_root.filePath(QStringLiteral("config"));
    ASSERT_TRUE(writeFile(root + QStringLiteral("/Aphorel/Aphorel.ini"), "[Info]\nRandom=-1\n"));
    handOver(m_root.path(), root);
    ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/Aphorel/Aphorel.ini")).constData(), 0200), 0);

    const auto readAnswer = exitCodeAsOrdinaryUser([&] { return answerOf(readingOf(IniSettingsStore(root))); });
    if (!readAnswer)
        GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(*readAnswer, ReadOff);

    // The toggle that follows (off to on) cannot merge with what it cannot read; it may
    // replace the file with its own value, and must never leave it empty or half-written.
    const auto writeAnswer = exitCodeAsOrdinaryUser([&] {
        try {
            IniSettingsStore(root).write(Application, Section, Key, QStringLiteral("0"));
            return int(WriteDone);
        } catch (const Failure&) {
            return int(WriteFailed);
        }
    });
    ASSERT_TRUE(writeAnswer == WriteDone || writeAnswer == WriteFailed) << "child ended with " << *writeAnswer;
    // Readable again for the check, also where the test itself runs as that ordinary user.
    ::chmod(QFile::encodeName(root + QStringLiteral("/Aphorel/Aphorel.ini")).constData(), 0600);
    const QByteArray after = contentOf(root + QStringLiteral("/Aphorel/Aphorel.ini"));
    if (*writeAnswer == WriteDone)
        EXPECT_EQ(after, QByteArray("[Info]\nRandom=0\n"));
    else
        EXPECT_EQ(after, QByteArray("[Info]\nRandom=-1\n"));
}

TEST_F(SettingsFile, ReadOnlyFolderKeepsTheStoredModeThroughAFailedToggle)
{
    const QString root = m_root.filePath(QStringLiteral("config"));
    const QString ini = root + QStringLiteral("/Aphorel/Aphorel.ini");
    ASSERT_TRUE(writeFile(ini, "[Info]\nRandom=-1\n"));
    handOver(m_root.path(), root);
    ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/Aphorel")).constData(), 0555), 0);

    const auto answer = exitCodeAsOrdinaryUser([&] {
        IniSettingsStore store(root);
        if (readingOf(store) != Reading::On)
            return 1;
        try {
            store.write(Application, Section, Key, QStringLiteral("0"));
            return int(WriteDone);
        } catch (const Failure& failure) {
            return failure.number() == Failure::FileAccess ? int(WriteFailed) : 2;
        }
    });
    if (!answer)
        GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(*answer, WriteFailed);
    EXPECT_EQ(contentOf(ini), QByteArray("[Info]\nRandom=-1\n"));
    EXPECT_EQ(entriesOf(root + QStringLiteral("/Aphorel")), QStringList { QStringLiteral("Aphorel.ini") });
    ::chmod(QFile::encodeName(root + QStringLiteral("/Aphorel")).constData(), 0755);
}

// A process killed at any moment of a toggle's write leaves the old text or the new one,
// never an empty or torn file, and the next write is not held up by what the killed one left.
TEST_F(SettingsFile, KillDuringWritesLeavesAWholeFile)
{
    m_store.write(Application, Section, Key, QStringLiteral("0"));
    const QByteArray on = "[Info]\nRandom=-1\n";
    const QByteArray off = "[Info]\nRandom=0\n";
    std::mt19937 engine(99);
    int killedMidWrite = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            IniSettingsStore store(m_root.path());
            for (int toggle = 0;; ++toggle)
                store.write(Application, Section, Key, toggle % 2 ? QStringLiteral("0") : QStringLiteral("-1"));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + engine() % 20000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";

        const QByteArray content = contentOf(iniPath());
        ASSERT_TRUE(content == on || content == off) << "round " << round << ": " << printable(content);
        ASSERT_NE(readingOf(m_store), Reading::Mismatch);
        // What a kill may leave: the write's lock files, never read as settings.
        if (entriesOf(folder()).size() > 1)
            ++killedMidWrite;
    }
    // The next write goes through at once and tidies nothing it should not.
    const auto started = std::chrono::steady_clock::now();
    m_store.write(Application, Section, Key, QStringLiteral("-1"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "held up by a stale lock";
    EXPECT_EQ(contentOf(iniPath()), on);
    // A kill between creating and renaming the atomic write's temporary file leaves that file
    // behind (never read as settings); locks, though, would hold up the next writer.
    const QStringList entries = entriesOf(folder());
    EXPECT_TRUE(entries.contains(QStringLiteral("Aphorel.ini")));
    for (const QString& entry : entries)
        EXPECT_FALSE(entry.endsWith(QStringLiteral(".lock")) || entry.endsWith(QStringLiteral(".rmlock")))
            << "abandoned lock stays: " << entry.toStdString();
    std::cout << "[ figures  ] " << killedMidWrite << " of 60 kills left lock files beside the settings\n";
}

} // namespace aphorel
