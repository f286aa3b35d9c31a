// Serialized values in every spelling QSettings decodes, against QSettings itself: QSettings
// reading the file as it stands decodes each row's value (so the row is a live way in), and the
// viewer's reading of the same bytes decodes nothing. Files without such a value stay byte for
// byte as they are.
#include "privateinicopy.h"
#include "serializedvalues.h"

#include <QDataStream>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "filecontent.h"

#include <ostream>

namespace aphorel {

namespace {

const QString Marker = QStringLiteral("decoded!");

// A QVariant holding the marker text, as QDataStream writes it in the given version. Its bytes
// stand as they are, but for the few that would end the line or the value: a run of numeric
// escapes could itself be taken for the notation, and the row would prove nothing.
QByteArray escapedPayload(QDataStream::Version version)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(version);
    stream << QVariant(Marker);
    QByteArray escaped;
    for (const char c : bytes) {
        switch (c) {
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '"':
        case '\\':
            escaped += '\\' + QByteArray(1, c);
            break;
        default:
            EXPECT_TRUE(c != ';' && c != ',') << "a byte the marker must not hold";
            escaped += c;
        }
    }
    return escaped;
}

const QByteArray variant = escapedPayload(QDataStream::Qt_4_0) + ')';
const QByteArray dateTime = escapedPayload(QDataStream::Qt_5_6) + ')';

struct SpellingRow {
    const char* name;
    QByteArray file;
};

void PrintTo(const SpellingRow& row, std::ostream* out)
{
    *out << row.name;
}

class Spelling : public testing::TestWithParam<SpellingRow> { };

} // namespace

TEST_P(Spelling, QSettingsDecodesItAndTheViewerNever)
{
    const SpellingRow& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("as-is.ini")), row.file));
    const QSettings asIs(folder.filePath(QStringLiteral("as-is.ini")), QSettings::IniFormat);
    bool decoded = false;
    for (const QString& key : asIs.allKeys()) {
        const QVariant value = asIs.value(key);
        decoded = decoded || value.toString() == Marker || value.toList().contains(QVariant(Marker));
    }
    ASSERT_TRUE(decoded) << "QSettings reads no serialized value here";

    const PrivateIniCopy copy(row.file);
    ASSERT_TRUE(copy.isRead());
    const QMap<QString, QVariant> entries = copy.entries();
    EXPECT_FALSE(entries.isEmpty());
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        EXPECT_NE(entry.value().toString(), Marker) << entry.key().toStdString();
        EXPECT_FALSE(entry.value().toList().contains(QVariant(Marker))) << entry.key().toStdString();
    }
    const QByteArray disarmed = DisarmSerializedValues(row.file);
    EXPECT_EQ(DisarmSerializedValues(disarmed), disarmed) << "disarming leaves nothing to disarm";
}

INSTANTIATE_TEST_SUITE_P(
    Values, Spelling,
    testing::Values(SpellingRow { "Plain", "[Info]\nRandom=@Variant(" + variant + '\n' },
                    SpellingRow { "DateTime", "[Info]\nRandom=@DateTime(" + dateTime + '\n' },
                    SpellingRow { "AnotherSection", "[Other]\nkey=@Variant(" + variant + "\n[Info]\nRandom=0\n" },
                    SpellingRow { "BeforeAnySection", "key=@Variant(" + variant + "\n[Info]\nRandom=0\n" },
                    SpellingRow { "Quoted", "[Info]\nRandom=\"@Variant(" + variant + "\"\n" },
                    SpellingRow { "QuotesInside", "[Info]\nRandom=@Var\"\"iant(" + variant + '\n' },
                    SpellingRow { "QuotedThenBlanks", "[Info]\nRandom=\"@Var\"  \tiant(" + variant + '\n' },
                    SpellingRow { "BlanksBefore", "[Info]\nRandom= \t @Variant(" + variant + '\n' },
                    SpellingRow { "HexEscape", "[Info]\nRandom=\\x40Variant(" + variant + '\n' },
                    SpellingRow { "LongHexEscape", "[Info]\nRandom=\\x10040Variant(" + variant + '\n' },
                    SpellingRow { "OctalEscape", "[Info]\nRandom=\\100Variant(" + variant + '\n' },
                    SpellingRow { "LongOctalEscape", "[Info]\nRandom=\\200100Variant(" + variant + '\n' },
                    SpellingRow { "EscapedParenthesis", "[Info]\nRandom=@Variant\\x28" + variant + '\n' },
                    SpellingRow { "AllEscaped",
                                  "[Info]\nRandom=\\x40\\x56\\x61\\x72\\x69\\x61\\x6e\\x74\\x28" + variant + '\n' },
                    SpellingRow { "EscapeOfNothing", "[Info]\nRandom=@Var\\qiant(" + variant + '\n' },
                    SpellingRow { "EscapedBlankBefore", "[Info]\nRandom=\\ @Variant(" + variant + '\n' },
                    SpellingRow { "EmptyHexEscape", "[Info]\nRandom=@Var\\xiant(" + variant + '\n' },
                    SpellingRow { "ContinuedLine", "[Info]\nRandom=@Var\\\niant(" + variant + '\n' },
                    SpellingRow { "ContinuedWindowsLine", "[Info]\r\nRandom=@Var\\\r\niant(" + variant + "\r\n" },
                    SpellingRow { "ListItem", "[Info]\nRandom=0, @Variant(" + variant + '\n' },
                    SpellingRow { "ByteOrderMark", "\xef\xbb\xbf[Info]\nRandom=@Variant(" + variant + '\n' }),
    [](const auto& row) { return std::string(row.param.name); });

// What no notation can come out of is left alone: the viewer reads such files as QSettings does.
TEST(SerializedValues, FilesWithoutThemStayAsTheyAre)
{
    const QByteArray files[] = {
        "",
        "[Info]\nRandom=-1\n",
        "; a comment\n[Info]\r\nRandom = \"0\" ; off\r\nOther=1, 2\r\n",
        "[Info]\nRandom=@Rect(1 2 3 4)\nSize=@Size(1 2)\nName=@String(x)\nData=@ByteArray(\\x01)\n",
        "[Info]\nRandom=@Invalid()\n",
        "[Info]\nRandom=Variant(x)\nB=@variant(x)\nC=@Variant\nD=@DateTime\n",
        "[Info]\nRandom=\\x31\\x32\\101\\n\\\\\n",
        // Nine numeric escapes are as long as "@Variant(", but spell "000000001".
        "[Info]\nRandom=\\60\\60\\60\\60\\60\\60\\60\\60\\61\n",
        "[Info]\nRandom=\\x30\\x30\\x30\\x30\\x30\\x30\\x30\\x30\\x2d\\x31\n",
        QByteArray("[Info]\nRandom=\0\xff\xfe(\n", 19),
    };
    for (const QByteArray& file : files)
        EXPECT_EQ(DisarmSerializedValues(file), file);
}

} // namespace aphorel

namespace aphorel {

// Numeric escapes are read as QSettings reads them, digit for digit: a run of them that does not
// spell a notation is no serialized value, and the viewer reads what QSettings reads.
TEST(SerializedValues, NumericEscapesReadAsQSettingsReadsThem)
{
    const QByteArray values[] = {
        "\\60\\60\\60\\60\\60\\60\\60\\60\\61",
        "\\x2d\\x31\\x30\\x30\\x30\\x30\\x30\\x30\\x30",
        "\\1000055\\x10031",
        "\\100Varian\\164x",
        "\\0100Variant\\x",
    };
    for (const QByteArray& value : values) {
        SCOPED_TRACE(value.toStdString());
        const QByteArray file = "[Info]\nRandom=" + value + '\n';
        QTemporaryDir folder;
        ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("as-is.ini")), file));
        const QSettings asIs(folder.filePath(QStringLiteral("as-is.ini")), QSettings::IniFormat);
        EXPECT_EQ(PrivateIniCopy(file).text(QStringLiteral("Info/Random")), asIs.value("Info/Random").toString());
    }
}

} // namespace aphorel
