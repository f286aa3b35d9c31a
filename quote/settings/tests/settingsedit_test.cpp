// A toggle of random mode as the user's file sees it: the one value changes (or the key, or its
// section, is added) and every other byte stays as the user left it, read by QSettings as
// before. The viewer reads through QSettings itself; these check that what it puts in between
// (its own safe read, a private copy, serialized values disarmed) changes nothing else, and that
// the edits its own line finder makes are what QSettings, reading the real result, agrees with.
#include "failure.h"
#include "filecontent.h"
#include "inisettingsstore.h"
#include "serializedvalues.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>

namespace aphorel {

namespace {

const QString Application = QStringLiteral("Aphorel");
const QString Section = QStringLiteral("Info");
const QString Key = QStringLiteral("Random");

std::string printable(const QByteArray& bytes)
{
    std::string shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            shown += c;
        } else {
            static const char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        }
    }
    return shown;
}

// What the viewer read before it read files itself: QSettings, with a stored list joined by
// commas. Each file gets a path of its own, since QSettings keeps what it read of a path.
QString readByQSettings(const QString& path, const QString& fallback)
{
    const QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(Section + QLatin1Char('/') + Key);
    if (settings.status() == QSettings::AccessError || !value.isValid())
        return fallback;
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// Every key but the one toggled, with its value's type and text as QSettings reads them. A
// key such as "Info/Random/" (an empty name in a section "[Info/Random]") is asked for as
// "Info/Random" as well, so it counts as the toggled one.
QMap<QString, QString> otherKeys(const QString& path)
{
    const QSettings settings(path, QSettings::IniFormat);
    QMap<QString, QString> keys;
    for (const QString& key : settings.allKeys()) {
        if (key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/')) == Section + QLatin1Char('/') + Key)
            continue;
        const QVariant value = settings.value(key);
        keys.insert(key,
                    QString::fromLatin1(value.typeName()) + QLatin1Char(':') + value.toString() + QLatin1Char('|')
                        + value.toStringList().join(QLatin1Char('|')));
    }
    return keys;
}

// The random rounds write thousands of files, each flushed to disk by the store; in memory
// that takes seconds rather than minutes.
QString scratchTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return memory.isDir() && memory.isWritable() ? QStringLiteral("/dev/shm/settingsedit-XXXXXX")
                                                 : QDir::tempPath() + QStringLiteral("/settingsedit-XXXXXX");
}

class SettingsEdit : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    QString iniPath() const { return m_store.filePath(Application); }
    // A fresh path for QSettings to read.
    QString copyForQSettings(const QByteArray& content)
    {
        const QString path = m_root.filePath(QStringLiteral("qsettings/%1.ini").arg(++m_copies));
        EXPECT_TRUE(writeFile(path, content));
        return path;
    }

    QTemporaryDir m_root { scratchTemplate() };
    IniSettingsStore m_store { m_root.path() };
    int m_copies = 0;
};

struct EditRow {
    const char* name;
    QByteArray before; // a null array: no file at all
    const char* value;
    QByteArray after;
};

} // namespace

TEST_F(SettingsEdit, AToggleChangesOnlyTheRandomLine)
{
    const EditRow rows[] = {
        { "no file", QByteArray(), "-1", "[Info]\nRandom=-1\n" },
        { "empty file", "", "-1", "[Info]\nRandom=-1\n" },
        { "comments, other sections and keys Qt would re-escape",
          "; Aphorel, set by hand\n[Shell]\nalias ll=ls -l\npath=/usr/bin:/bin\n\n[Info]\n; on or off\nRandom=0\nOther "
          "= x , y\n",
          "-1",
          "; Aphorel, set by hand\n[Shell]\nalias ll=ls -l\npath=/usr/bin:/bin\n\n[Info]\n; on or "
          "off\nRandom=-1\nOther = x , y\n" },
        { "Windows line ends", "[Info]\r\nRandom=-1\r\nOther=1\r\n", "0", "[Info]\r\nRandom=0\r\nOther=1\r\n" },
        { "blanks and a comment around the value", "[Info]\nRandom =  0   ; was off\n", "-1",
          "[Info]\nRandom =  -1   ; was off\n" },
        { "quoted value", "[Info]\nRandom=\"0\"\n", "-1", "[Info]\nRandom=-1\n" },
        { "empty value", "[Info]\nRandom=\nOther=1\n", "-1", "[Info]\nRandom=-1\nOther=1\n" },
        { "word QSettings cannot turn into a mode", "[Info]\nRandom=yes, please\n", "0", "[Info]\nRandom=0\n" },
        // The edit finds names only as written: the plain section added last holds the line that counts.
        { "escaped names", "[%49nfo]\nR%61ndom=0\n", "-1", "[%49nfo]\nR%61ndom=0\n\n[Info]\nRandom=-1\n" },
        { "key twice: the last one counts and changes", "[Info]\nRandom=-1\nRandom=0\n", "-1",
          "[Info]\nRandom=-1\nRandom=-1\n" },
        { "section twice", "[Info]\nRandom=0\n[Other]\na=1\n[Info]\nb=2\n", "-1",
          "[Info]\nRandom=-1\n[Other]\na=1\n[Info]\nb=2\n" },
        { "byte-order mark", "\xef\xbb\xbf[Info]\nRandom=0\n", "-1", "\xef\xbb\xbf[Info]\nRandom=-1\n" },
        { "stray lines stay", "[Info]\ngarbage\nRandom=0\n\xff\xfe\n", "-1", "[Info]\ngarbage\nRandom=-1\n\xff\xfe\n" },
        { "no line end at the end", "[Info]\nRandom=0", "-1", "[Info]\nRandom=-1" },
        { "missing key", "[Info]\nOther=1\n", "-1", "[Info]\nRandom=-1\nOther=1\n" },
        { "missing key, Windows line ends", "[Info]\r\nOther=1\r\n", "-1", "[Info]\r\nRandom=-1\r\nOther=1\r\n" },
        { "missing key, comment behind the header", "[Info] ; mine\nOther=1\n", "-1",
          "[Info] ; mine\nRandom=-1\nOther=1\n" },
        { "missing key, header at the very end", "[Other]\na=1\n[Info]", "-1", "[Other]\na=1\n[Info]\nRandom=-1" },
        { "key in another section only", "[General]\nRandom=0\n", "-1", "[General]\nRandom=0\n\n[Info]\nRandom=-1\n" },
        { "missing section", "[Other]\nkey=1\n", "-1", "[Other]\nkey=1\n\n[Info]\nRandom=-1\n" },
        { "missing section, no line end at the end", "[Other]\nkey=1", "-1", "[Other]\nkey=1\n\n[Info]\nRandom=-1\n" },
        { "missing section, Windows line ends", "[Other]\r\nkey=1\r\n", "-1",
          "[Other]\r\nkey=1\r\n\r\n[Info]\r\nRandom=-1\r\n" },
        { "missing section after a line continued by a backslash", "[Other]\nx=1\\", "-1",
          "[Other]\nx=1\\\n\n[Info]\nRandom=-1\n" },
        { "already so", "[Info]\nRandom=-1 ; keep\n", "-1", "[Info]\nRandom=-1 ; keep\n" },
    };
    for (const EditRow& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(iniPath());
        if (!row.before.isNull()) {
            ASSERT_TRUE(writeFile(iniPath(), row.before));
        }
        const QString value = QString::fromLatin1(row.value);

        m_store.write(Application, Section, Key, value);

        const QByteArray after = contentOf(iniPath());
        EXPECT_EQ(after, row.after) << printable(after);
        EXPECT_EQ(m_store.read(Application, Section, Key, QStringLiteral("none")), value);
        const QString copy = copyForQSettings(after);
        EXPECT_EQ(readByQSettings(copy, QStringLiteral("none")), value) << "QSettings reads something else";
        if (!row.before.isNull()) {
            EXPECT_EQ(otherKeys(copy), otherKeys(copyForQSettings(row.before))) << "another key changed";
        }
        EXPECT_EQ(QDir(QFileInfo(iniPath()).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList { QStringLiteral("Aphorel.ini") })
            << "the write left something behind";
    }
}

// A section named between "Info" and "Info/Random" hides the key from QSettings, whatever is
// written; the toggle then fails and the file stays as it was.
TEST_F(SettingsEdit, AFileQSettingsCouldNeverReadTheKeyFromIsLeftAlone)
{
    const QByteArray hiding = "[Info]\nRandom=-1\n[Info/A]\nx=1\n";
    ASSERT_TRUE(writeFile(iniPath(), hiding));
    EXPECT_EQ(readByQSettings(copyForQSettings(hiding), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(m_store.read(Application, Section, Key, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_THROW(m_store.write(Application, Section, Key, QStringLiteral("0")), Failure);
    EXPECT_EQ(contentOf(iniPath()), hiding);
}

namespace {

// Pieces of INI text and what a hand or a tool might put between them: sections spelled in
// each of Qt's ways, escapes, quotes, lists, comments, Qt's @-notations, stray bytes.
const QByteArray pieces[] = {
    "[Info]\n",
    "[%49nfo]\n",
    "[ Info ]\n",
    "[info]\n",
    "[Info/A]\n",
    "[Info/Random]\n",
    "[Infn]\n",
    "[General]\n",
    "[%General]\n",
    "[Info",
    "]",
    "Random",
    "R%61ndom",
    "Info\\Random",
    "%U0052andom",
    "=",
    "-1",
    "0",
    "1",
    "true",
    "\"",
    "\\",
    "\\x",
    "\\x3",
    "\\061",
    "\\\n",
    "\\\r\n",
    ",",
    ";",
    " ",
    "\t",
    "\r\n",
    "\n",
    "\r",
    "@ByteArray(",
    "@String(",
    "@Invalid()",
    "@Rect(",
    "@Size(",
    "@Point(",
    "@@",
    ")",
    "\xef\xbb\xbf",
    "\xc3",
    "\xa9",
    "\xff",
    "e9",
    "%",
    "Other=",
    "[Info]\nRandom=",
};

// Serialized values QSettings would decode, spelled in its several ways, with a payload of
// random bytes, or one that decodes to the marker text.
const QString Marker = QStringLiteral("decoded!");

// Its bytes stand as they are, but for those that would end the line: a run of numeric escapes
// could itself be taken for the notation.
QByteArray markerPayload()
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    stream << QVariant(Marker);
    return bytes.replace('\n', "\\n") + ')';
}

const QByteArray notations[] = {
    "@Variant(",     "@DateTime(",   "\"@Variant(",   "\\x40Variant(", "\\100Variant(",
    "@Var\"\"iant(", "@Var\\qiant(", "@Var\\\niant(", "@Variant\\x28", ", @Variant(",
};

QByteArray randomFile(std::mt19937& engine, bool withSerializedValues = false)
{
    static const QByteArray marker = markerPayload();
    QByteArray content;
    const unsigned length = engine() % 28;
    for (unsigned index = 0; index < length; ++index) {
        if (engine() % 5 == 0)
            content += static_cast<char>(engine() & 0xff);
        else if (withSerializedValues && engine() % 6 == 0)
            content += notations[engine() % std::size(notations)] + (engine() % 2 ? marker : QByteArray());
        else
            content += pieces[engine() % std::size(pieces)];
    }
    if (engine() % 2 == 0)
        content.prepend("[Info]\nRandom=");
    return content;
}

} // namespace

// Without serialized values the viewer reads what QSettings reads of the file as it stands, on
// random files full of QSettings' quirks: the private copy, its disarming and the safe read
// change nothing.
TEST_F(SettingsEdit, ReadingIsQSettingsOnRandomFiles)
{
    std::mt19937 engine(2718);
    int found = 0;
    int disarmed = 0;
    for (int round = 0; round < 6000; ++round) {
        const QByteArray content = randomFile(engine);
        ASSERT_TRUE(writeFile(iniPath(), content));
        const QString ours = m_store.read(Application, Section, Key, QStringLiteral("\x01none"));
        const QString theirs = readByQSettings(copyForQSettings(content), QStringLiteral("\x01none"));
        ASSERT_EQ(ours.toStdString(), theirs.toStdString()) << "round " << round << ": " << printable(content);
        found += ours != QStringLiteral("\x01none");
        disarmed += DisarmSerializedValues(content) != content;
    }
    EXPECT_GT(found, 1500) << "too few files held a value to compare";
    std::cout << "[ figures  ] " << disarmed << " of 6000 files without serialized values were changed by disarming\n";
}

// With serialized values anywhere, spelled in any of QSettings' ways, nothing is decoded: the
// setting never reads as the marker that QSettings decodes from some of them.
TEST_F(SettingsEdit, SerializedValuesInRandomFilesAreNeverDecoded)
{
    std::mt19937 engine(1414);
    int decodedByQSettings = 0;
    for (int round = 0; round < 6000; ++round) {
        QByteArray content = randomFile(engine, true);
        // Often the setting itself, in one of the spellings.
        if (round % 3 == 0)
            content.prepend("[Info]\nRandom=" + notations[engine() % std::size(notations)] + markerPayload() + '\n');
        SCOPED_TRACE("round " + std::to_string(round) + ": " + printable(content));
        ASSERT_TRUE(writeFile(iniPath(), content));
        ASSERT_NE(m_store.read(Application, Section, Key, QStringLiteral("none")), Marker);
        const QByteArray disarmed = DisarmSerializedValues(content);
        ASSERT_EQ(DisarmSerializedValues(disarmed), disarmed) << "something is left to disarm";
        decodedByQSettings += readByQSettings(copyForQSettings(content), QStringLiteral("none")) == Marker;
    }
    EXPECT_GT(decodedByQSettings, 500) << "too few files where QSettings decodes the setting";
    std::cout << "[ figures  ] QSettings decoded the setting of " << decodedByQSettings << " of 6000 files\n";
}

namespace {

// The bytes a toggle changed: all of `before` but one stretch within a line, and of `after` only
// the text a toggle writes (the key, its value, the section's header, line ends) in its place.
bool changesOnlyTheSetting(const QByteArray& before, const QByteArray& after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QByteArray removed = before.mid(prefix, before.size() - prefix - suffix);
    const QByteArray added = after.mid(prefix, after.size() - prefix - suffix);
    static const QByteArray written = "[Info]\r\nRandom=-10";
    return !removed.contains('\n') && !removed.contains('\r')
        && std::all_of(added.begin(), added.end(), [](char c) { return written.contains(c); });
}

} // namespace

// Whatever is in the file, a toggle either stores the new mode, so that both readers read it,
// every other key reads as before and only the setting's own bytes changed, or fails and leaves
// the file as it was. QSettings itself checks the edit on the real result.
TEST_F(SettingsEdit, TogglesOnRandomFilesStoreTheModeAndKeepEveryOtherKey)
{
    std::mt19937 engine(1618);
    int failed = 0;
    for (int round = 0; round < 3000; ++round) {
        const QByteArray before = randomFile(engine, round % 3 == 0);
        ASSERT_TRUE(writeFile(iniPath(), before));
        const QString value = round % 2 ? QStringLiteral("0") : QStringLiteral("-1");
        bool stored = true;
        try {
            m_store.write(Application, Section, Key, value);
        } catch (const Failure&) {
            stored = false;
        }
        const QByteArray after = contentOf(iniPath());
        SCOPED_TRACE("round " + std::to_string(round) + ": " + printable(before) + " became " + printable(after));
        if (!stored) {
            ++failed;
            ASSERT_EQ(after, before);
            continue;
        }
        const QString copy = copyForQSettings(after);
        ASSERT_EQ(m_store.read(Application, Section, Key, QStringLiteral("none")), value);
        ASSERT_EQ(readByQSettings(copy, QStringLiteral("none")), value);
        ASSERT_EQ(otherKeys(copy), otherKeys(copyForQSettings(before)));
        ASSERT_TRUE(changesOnlyTheSetting(before, after));
    }
    // Only files that hide the key or swallow any addition (an open quote at the end, say)
    // refuse; most random files take the toggle.
    EXPECT_LT(failed, 600);
    std::cout << "[ figures  ] " << failed << " of 3000 random files could not take the toggle\n";
}

} // namespace aphorel
