/*
 * Reads INI bytes as QSettings parses them, to tell which value QSettings would see for a key and
 * to set a value by a small edit to the text instead of rewriting the file. The constructor splits
 * the bytes into logical lines, noting each one's start, length, first '=' and section, and keeps
 * a sorted list of section names. effectiveLine picks the one line that holds a key, and value
 * decodes it. withValue tries three edits in turn: replacing that value, adding the key under an
 * existing header, or appending a new section. It keeps the first edit that, parsed afresh, gives
 * the value back.
 */
#include "initext.h"

#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace aphorel {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Only these bytes change the line scanner's state; runs of all other bytes are passed over in its
// inner loop.
bool isSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One logical line: it runs on over line ends inside quotes and after a backslash, and a ';'
// outside quotes ends it (the rest is a comment). Comment lines and blank lines are skipped.
// Returns false at the end of the data.
bool nextLine(QByteArrayView data, qsizetype& position, qsizetype& lineStart, qsizetype& lineLength, qsizetype& equals)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    equals = -1;
    lineStart = position;
    // Blanks and line ends before a line are not part of it.
    while (lineStart < size && isSpace(data[lineStart]))
        ++lineStart;

    qsizetype i = lineStart;
    while (i < size) {
        char c = data[i];
        // Passes over ordinary bytes; running off the end of the data closes the line there.
        while (!isSpecial(c)) {
            if (++i == size)
                goto lineEnded;
            c = data[i];
        }
        ++i;
        if (c == '=') {
            // Only the first '=' outside quotes splits key from value, so "a=b=c" has the key "a"
            // and the value "b=c".
            if (!inQuotes && equals == -1)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            // A line end as the line's first byte is an empty line: the start simply moves past
            // it.
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                // Steps back so that the line end is neither part of the line nor skipped before
                // the next call starts from it.
                --i;
                goto lineEnded;
            }
        } else if (c == '\\') {
            // The byte after a backslash is taken whatever it is, so a quote, ';' or line end
            // there loses its meaning; a backslash at the very end escapes nothing.
            if (i < size) {
                const char escaped = data[i++];
                // A backslash before "\n\r" or "\r\n" takes both.
                if (i < size) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            // A ';' first on a line makes it a comment: skip to its line end and past the blanks
            // after it, and the line starts again there.
            if (i == lineStart + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isSpace(data[i]))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                // Outside quotes ';' ends the content; the next call then begins at that ';',
                // finds it first on its line and skips the rest as a comment.
                --i;
                goto lineEnded;
            }
        }
    }
lineEnded:
    position = i;
    lineLength = i - lineStart;
    // The length is zero only when blanks and comments ran to the end of the data, which ends the
    // scan.
    return lineLength > 0;
}

// Key and section names: '\' stands for '/', %XX and %UXXXX for a character.
QString unescapedKey(QByteArrayView key)
{
    const QString decoded = QString::fromUtf8(key);
    const qsizetype size = decoded.size();
    QString result;
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = decoded.at(i).unicode();
        // A backslash stands for '/', the separator between groups.
        if (c == '\\') {
            result += u'/';
            ++i;
            continue;
        }
        // A '%' as the last character stays as it is.
        if (c != '%' || i == size - 1) {
            result += QChar(c);
            ++i;
            continue;
        }
        qsizetype digitCount = 2;
        qsizetype firstDigit = i + 1;
        // %U takes four hex digits and a plain % two, so "%41" gives 'A' and "%U0041" gives 'A'
        // too.
        if (decoded.at(i + 1).unicode() == 'U') {
            ++firstDigit;
            digitCount = 4;
        }
        // With too few characters left, or digits that do not parse, the '%' stays literal and
        // decoding goes on with the character after it.
        if (firstDigit + digitCount > size) {
            result += u'%';
            ++i;
            continue;
        }
        bool ok = false;
        const char16_t code = QStringView(decoded).sliced(firstDigit, digitCount).toUShort(&ok, 16);
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = firstDigit + digitCount;
    }
    return result;
}

QByteArray escapedKey(const QString& key)
{
    QByteArray result;
    for (const QChar character : key) {
        const char16_t c = character.unicode();
        // Letters, digits, '_', '-' and '.' pass; other characters up to 0xff become %XX and the
        // rest %UXXXX, in upper-case hex, so a space gives "%20" and '/' gives "%2F", which
        // unescapedKey turns back.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.') {
            result += static_cast<char>(c);
        } else if (c <= 0xff) {
            result += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        } else {
            result += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
        }
    }
    return result;
}

void chopTrailingBlanks(QString& text, qsizetype limit)
{
    qsizetype last = text.size() - 1;
    // Only blanks at or after `limit` go, so a blank that came from an escape or from quotes
    // before it stays.
    while (last >= limit && (text.at(last) == u' ' || text.at(last) == u'\t'))
        text.truncate(last--);
}

// A value: blanks around it go, "..." keeps what it quotes, backslash escapes (\n, \x41, \101 ...)
// are decoded, and a comma outside quotes makes a list. Returns whether it was a list.
bool unescapedValue(QByteArrayView text, QString& single, QStringList& list)
{
    // Each pair is an escape letter and the character it stands for.
    static const char escapeCodes[][2] = {
        { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' },  { 'r', '\r' },  { 't', '\t' },
        { 'v', '\v' }, { '"', '"' },  { '?', '?' },  { '\'', '\'' }, { '\\', '\\' },
    };
    bool isList = false;
    bool inQuotes = false;
    bool currentIsQuoted = false;
    char16_t escaped = 0;
    qsizetype i = 0;
    // Index in `single` below which trailing blanks may not be chopped; it moves past each
    // escape's output, so "\t" at the end of a value stays.
    qsizetype chopLimit = 0;
    char c = 0;
    // Stateful: a character split by an escape still decodes, as it always has.
    QStringDecoder fromUtf8(QStringDecoder::Utf8);

skipBlanks:
    while (i < text.size() && isBlank(text[i]))
        ++i;
normal:
    chopLimit = single.size();
    while (i < text.size()) {
        switch (text[i]) {
        case '\\':
            ++i;
            if (i >= text.size())
                goto end;
            // A backslash at the very end adds nothing.
            c = text[i++];
            for (const auto& code : escapeCodes) {
                if (c == code[0]) {
                    single += QLatin1Char(code[1]);
                    goto normal;
                }
            }
            // "\x" with no hex digit after it adds nothing; otherwise hexEscape reads every hex
            // digit that follows, not just two.
            if (c == 'x') {
                escaped = 0;
                if (i >= text.size())
                    goto end;
                c = text[i];
                if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
                    goto hexEscape;
            } else if (c >= '0' && c <= '7') {
                // The first octal digit starts the value, and octalEscape adds every further octal
                // digit.
                escaped = static_cast<char16_t>(c - '0');
                goto octalEscape;
            } else if (c == '\n' || c == '\r') {
                if (i < text.size()) {
                    const char next = text[i];
                    if ((next == '\n' || next == '\r') && next != c)
                        ++i;
                }
            }
            // Any other escaped character is dropped.
            chopLimit = single.size();
            break;
        case '"':
            ++i;
            // A value holding any quote is not chopped at its end, so blanks inside quotes stay.
            currentIsQuoted = true;
            inQuotes = !inQuotes;
            // After a closing quote, blanks before the next text are skipped.
            if (!inQuotes)
                goto skipBlanks;
            break;
        case ',':
            // A comma outside quotes ends an item: the first one turns the value into a list, and
            // each item is chopped unless quoted, so "a, b" gives the list "a" and "b".
            if (!inQuotes) {
                if (!currentIsQuoted)
                    chopTrailingBlanks(single, chopLimit);
                if (!isList) {
                    isList = true;
                    list.clear();
                }
                list.append(single);
                single.clear();
                currentIsQuoted = false;
                ++i;
                goto skipBlanks;
            }
            // Inside quotes a comma is ordinary text.
            [[fallthrough]];
        default: {
            qsizetype j = i + 1;
            // Copies the run of bytes up to the next one that needs handling; the decoder keeps
            // state, so a UTF-8 sequence cut by an escape still decodes whole.
            while (j < text.size() && text[j] != '\\' && text[j] != '"' && text[j] != ',')
                ++j;
            single += QString(fromUtf8(text.sliced(i, j - i)));
            i = j;
        }
        }
    }
    if (!currentIsQuoted)
        chopTrailingBlanks(single, chopLimit);
    goto end;

hexEscape:
    if (i >= text.size()) {
        single += QChar(escaped);
        goto end;
    }
    c = text[i];
    if (c >= 'a')
        c = static_cast<char>(c - ('a' - 'A'));
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) {
        // Each hex digit shifts in four bits: "\x41" gives 'A'.
        escaped = static_cast<char16_t>((escaped << 4) + (c <= '9' ? c - '0' : c - 'A' + 10));
        ++i;
        goto hexEscape;
    }
    single += QChar(escaped);
    goto normal;

octalEscape:
    if (i >= text.size()) {
        single += QChar(escaped);
        goto end;
    }
    c = text[i];
    if (c >= '0' && c <= '7') {
        // Each octal digit shifts in three bits: "\101" gives 'A'.
        escaped = static_cast<char16_t>((escaped << 3) + (c - '0'));
        ++i;
        goto octalEscape;
    }
    single += QChar(escaped);
    goto normal;

end:
    // The item still in progress is the list's last.
    if (isList)
        list.append(single);
    return isList;
}

// "@Rect(1 2 3 4)" into its blank-separated arguments; `open` is the index of '('.
QStringList splitArguments(const QString& text, qsizetype open)
{
    QStringList result;
    QString item;
    // A blank ends an argument and ')' adds the one in progress, so "@Size(3 4)" gives "3" and
    // "4"; two blanks in a row give an empty argument.
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u')') {
            result.append(item);
        } else if (c == u' ') {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

// Qt's @-notations for values that are not plain text.
QVariant variantOfText(const QString& text)
{
    if (text.startsWith(u'@')) {
        // Only a text ending in ')' can be one of the typed forms; any other @-text goes on to the
        // "@@" check and otherwise stays text.
        if (text.endsWith(u')')) {
            if (text.startsWith(QLatin1String("@ByteArray("))) {
                // 11 is the length of "@ByteArray(" and the one chopped character is the ')'.
                return QVariant(QStringView(text).sliced(11).chopped(1).toLatin1());
            } else if (text.startsWith(QLatin1String("@String("))) {
                return QVariant(QStringView(text).sliced(8).chopped(1).toString());
            } else if (text.startsWith(QLatin1String("@Variant(")) || text.startsWith(QLatin1String("@DateTime("))) {
                // The character after '@' tells the two forms apart; the serialized QVariant after
                // the '(' is read with that form's stream version.
                const bool dateTime = text.at(1) == u'D';
                QByteArray serialized = QStringView(text).sliced(dateTime ? 10 : 9).toLatin1();
                QDataStream stream(&serialized, QIODevice::ReadOnly);
                stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
                QVariant result;
                stream >> result;
                return result;
            } else if (text.startsWith(QLatin1String("@Rect("))) {
                // 5 is the index of '(' in "@Rect(" and "@Size(", 6 in "@Point("; a wrong argument
                // count leaves the text as a plain string.
                const QStringList arguments = splitArguments(text, 5);
                if (arguments.size() == 4)
                    return QVariant(
                        QRect(arguments[0].toInt(), arguments[1].toInt(), arguments[2].toInt(), arguments[3].toInt()));
            } else if (text.startsWith(QLatin1String("@Size("))) {
                const QStringList arguments = splitArguments(text, 5);
                if (arguments.size() == 2)
                    return QVariant(QSize(arguments[0].toInt(), arguments[1].toInt()));
            } else if (text.startsWith(QLatin1String("@Point("))) {
                const QStringList arguments = splitArguments(text, 6);
                if (arguments.size() == 2)
                    return QVariant(QPoint(arguments[0].toInt(), arguments[1].toInt()));
            } else if (text == QLatin1String("@Invalid()")) {
                return QVariant();
            }
        }
        // A leading "@@" escapes a literal '@': "@@x" reads as "@x".
        if (text.startsWith(QLatin1String("@@")))
            return QVariant(text.sliced(1));
    }
    return QVariant(text);
}

QVariant variantOfList(const QStringList& list)
{
    QStringList texts = list;
    // If every item is plain or "@@"-escaped, the list stays text with the escapes undone; one
    // item with a single '@' makes the whole list typed values, decoded from the original items.
    for (QString& text : texts) {
        if (!text.startsWith(u'@'))
            continue;
        if (text.size() < 2 || text.at(1) != u'@') {
            QVariantList variants;
            for (const QString& item : list)
                variants.append(variantOfText(item));
            return variants;
        }
        text.remove(0, 1);
    }
    return texts;
}

// "/a//b/" as "a/b", as QSettings takes the keys it is asked for.
QString normalizedKey(const QString& key)
{
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

// Plain where that reads back unchanged, else quoted with backslash escapes.
QByteArray encodedValue(const QString& value)
{
    // An empty value is plain as well and is written as nothing after the '='.
    const bool plain = std::all_of(value.begin(), value.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'-' || c == u'+' || c == u'.';
    });
    if (plain)
        return value.toUtf8();
    QByteArray quoted = "\"";
    // A text starting with '@' gets a second one, so that "@x" is written "@@x" and reads back as
    // text rather than a typed value.
    if (value.startsWith(u'@'))
        quoted += '@';
    // Inside quotes only backslash, quote and line ends need escapes; ',', ';' and '=' are literal
    // there.
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + '"';
}

} // namespace

IniText::IniText(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
    const QByteArrayView data(m_bytes);
    // An empty file has no sections at all, not even the unnamed one.
    if (data.isEmpty())
        return;
    // A UTF-8 byte order mark at the start is skipped.
    qsizetype position = data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    QString section;
    // The unnamed section is listed for every non-empty file, even without a header.
    m_sections.append(section);
    qsizetype lineStart = 0;
    qsizetype lineLength = 0;
    qsizetype equals = -1;
    while (nextLine(data, position, lineStart, lineLength, equals)) {
        const QByteArrayView line = data.sliced(lineStart, lineLength);
        // Lines before the first header belong to the unnamed section.
        Line parsed { lineStart, lineLength, equals, false, section };
        if (line.startsWith('[')) {
            // A header without ']' takes the rest of its line as the name.
            qsizetype close = line.indexOf(']');
            if (close < 0)
                close = lineLength;
            const QByteArrayView name = line.first(close).sliced(1).trimmed();
            // "[General]" stands for the unnamed section, while "[%General]" names a real section
            // called "General".
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section.clear();
            } else {
                if (name.compare("%general", Qt::CaseInsensitive) == 0)
                    section = QString::fromLatin1(name.sliced(1));
                else
                    section = unescapedKey(name);
                // Section names end in '/', the prefix of their keys, so "[Info]" gives "Info/".
                section += u'/';
            }
            parsed.isHeader = true;
            parsed.section = section;
            m_sections.append(section);
        }
        m_lines.append(parsed);
    }
    // Sorted and without duplicates so that effectiveLine can search it with upper_bound.
    std::sort(m_sections.begin(), m_sections.end());
    m_sections.erase(std::unique(m_sections.begin(), m_sections.end()), m_sections.end());
}

const IniText::Line* IniText::effectiveLine(const QString& section, const QString& key) const
{
    const QString wanted = normalizedKey(section + u'/' + key);
    if (m_sections.isEmpty() || wanted.isEmpty())
        return nullptr;
    // QSettings looks only in the section with the greatest name not after the key.
    QString chosen;
    if (wanted.contains(u'/')) {
        // With sections "Info/" and "Info/A/", the key "Info/Key" finds "Info/A/" as the greatest
        // name not after it; that is no prefix of the key, so the key is not found even where
        // [Info] holds it.
        const auto after = std::upper_bound(m_sections.begin(), m_sections.end(), wanted);
        if (after == m_sections.begin())
            return nullptr;
        chosen = *(after - 1);
        if (chosen.isEmpty() || !wanted.startsWith(chosen))
            return nullptr;
    } else if (!m_sections.front().isEmpty()) {
        return nullptr;
    }
    const QByteArrayView data(m_bytes);
    const Line* found = nullptr;
    // Every matching line is taken in turn, so the last one for the key wins.
    for (const Line& line : m_lines) {
        if (line.isHeader || line.section != chosen || line.equals < 0)
            continue;
        const QByteArrayView name = data.sliced(line.start, line.equals - line.start).trimmed();
        // Names compare after unescaping, so "a%20b" in the file matches the key "a b".
        if (chosen + unescapedKey(name) == wanted)
            found = &line;
    }
    return found;
}

QVariant IniText::variantOf(const Line& line) const
{
    // The value is what follows the '=' up to the line's end, a comment after ';' left out.
    const QByteArrayView text = QByteArrayView(m_bytes).sliced(line.equals + 1,
                                                               line.start + line.length - line.equals - 1);
    QString single;
    QStringList list;
    return unescapedValue(text, single, list) ? variantOfList(list) : variantOfText(single);
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const
{
    const Line* line = effectiveLine(section, key);
    if (!line)
        return std::nullopt;
    const QVariant variant = variantOf(*line);
    // "@Invalid()" gives no value, the same as a missing key.
    if (!variant.isValid())
        return std::nullopt;
    // An unquoted comma makes a list; the text as written is what counts.
    if (variant.typeId() == QMetaType::QStringList)
        return variant.toStringList().join(u',');
    return variant.toString();
}

QByteArray IniText::lineEnding() const
{
    const qsizetype lineFeed = m_bytes.indexOf('\n');
    const qsizetype carriageReturn = m_bytes.indexOf('\r');
    // The file's first line end decides between CR LF and a lone CR; LF is the answer otherwise,
    // also when the file has no line end.
    if (carriageReturn >= 0 && (lineFeed < 0 || carriageReturn < lineFeed))
        return carriageReturn + 1 == lineFeed ? "\r\n" : "\r";
    return "\n";
}

QByteArray IniText::replacingValue(const Line& line, const QByteArray& encoded) const
{
    qsizetype start = line.equals + 1;
    qsizetype end = line.start + line.length;
    // The blanks around the old value stay, so "key = old" becomes "key = new" with its layout
    // kept.
    while (start < end && isBlank(m_bytes[start]))
        ++start;
    while (end > start && isBlank(m_bytes[end - 1]))
        --end;
    QByteArray edited = m_bytes;
    edited.replace(start, end - start, encoded);
    return edited;
}

std::optional<QByteArray> IniText::addingToSection(const QString& section, const QByteArray& keyLine) const
{
    const QString name = section + u'/';
    // Searched from the end, so with a repeated header the key goes under the last one.
    const auto header = std::find_if(m_lines.crbegin(), m_lines.crend(),
                                     [&](const Line& line) { return line.isHeader && line.section == name; });
    if (header == m_lines.crend())
        return std::nullopt;
    // Right after the header's own line: past a comment behind it and past its line end.
    qsizetype at = header->start + header->length;
    while (at < m_bytes.size() && m_bytes[at] != '\n' && m_bytes[at] != '\r')
        ++at;
    QByteArray edited = m_bytes;
    // A header on the file's last line gets a line end and then the key.
    if (at == m_bytes.size())
        return edited + lineEnding() + keyLine;
    // The key line ends the way the header's own line does: CR LF, CR or LF.
    const QByteArray ending = m_bytes.mid(at, 2) == "\r\n" ? QByteArray("\r\n") : m_bytes.mid(at, 1);
    return edited.insert(at + ending.size(), keyLine + ending);
}

QByteArray IniText::addingSection(const QString& section, const QByteArray& keyLine) const
{
    const QByteArray ending = lineEnding();
    QByteArray edited = m_bytes;
    if (!edited.isEmpty()) {
        if (!edited.endsWith('\n') && !edited.endsWith('\r'))
            edited += ending;
        // A blank line apart; it also ends a last line left open by a backslash.
        edited += ending;
    }
    // The section name is escaped as a key, and the constructor's unescapedKey turns it back when
    // the header is read.
    return edited + '[' + escapedKey(section) + ']' + ending + keyLine + ending;
}

std::optional<QByteArray> IniText::withValue(const QString& section, const QString& key, const QString& value) const
{
    const QByteArray encoded = encodedValue(value);
    // The key is escaped as in a header and the value encoded so that it reads back unchanged.
    const QByteArray keyLine = escapedKey(key) + '=' + encoded;
    // Tried in order: changing the line in effect, adding under the section's last header, and
    // appending a new section.
    QList<std::optional<QByteArray>> candidates;
    if (const Line* line = effectiveLine(section, key))
        candidates.append(replacingValue(*line, encoded));
    candidates.append(addingToSection(section, keyLine));
    candidates.append(addingSection(section, keyLine));
    // Each edit is checked by reading it back: an open quote or a backslash at the end of the
    // file can swallow what is added, and a section such as "[Info/A]" hides the key for good.
    for (const std::optional<QByteArray>& candidate : candidates) {
        // An edit counts only when a fresh parse of it gives exactly this value for the key; if
        // none does, nothing is returned.
        if (candidate && IniText(*candidate).value(section, key) == value)
            return candidate;
    }
    return std::nullopt;
}

} // namespace aphorel
