/*
 * Splits INI bytes once into lines, recording where each line's end and the next line start, and
 * for headers and key lines where the name and value lie and which header precedes them. The
 * editing methods search those records and splice the caller's text into a copy of the bytes at
 * the recorded offsets, leaving every other byte as it was. An open quote or trailing backslash is
 * tracked across the whole scan, so one unclosed quote makes every later line run on.
 */
#include "inilinescanner.h"

namespace aphorel {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

IniLineScanner::IniLineScanner(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
    const qsizetype size = m_bytes.size();
    // Skipping the byte-order mark lets a header or key on the first line start at offset 3.
    qsizetype at = m_bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    // Index in m_lines of the last header seen: -1 before any header and after a header that did
    // not parse whole.
    qsizetype header = -1;
    bool continued = false; // this line goes on with the one before
    bool inQuotes = false;
    while (at < size) {
        Line line;
        line.end = at;
        while (line.end < size && m_bytes[line.end] != '\n' && m_bytes[line.end] != '\r')
            ++line.end;
        line.next = line.end;
        // A "\r\n" pair counts as one line end of two bytes; a lone '\r' or '\n' as one.
        if (line.next < size)
            line.next += m_bytes[line.next] == '\r' && line.next + 1 < size && m_bytes[line.next + 1] == '\n' ? 2 : 1;

        qsizetype start = at;
        // A continued line's leading blanks belong to the text it continues, so they are kept.
        while (!continued && start < line.end && isBlank(m_bytes[start]))
            ++start;
        qsizetype equals = -1;
        qsizetype comment = line.end;
        bool runsOn = false;
        // A leading ';' makes the line a comment only when it does not continue the line before.
        if (continued || start == line.end || m_bytes[start] != ';') {
            for (qsizetype i = start; i < line.end; ++i) {
                const char c = m_bytes[i];
                if (c == '\\') {
                    // It takes the next byte with it, the line end too.
                    ++i;
                    // Only a backslash that is the line's last byte, with more text after it, runs
                    // the line on; one at the very end of the bytes runs into nothing.
                    runsOn = i == line.end && line.end < size;
                } else if (c == '"') {
                    inQuotes = !inQuotes;
                } else if (c == '=' && !inQuotes && equals < 0) {
                    equals = i;
                } else if (c == ';' && !inQuotes) {
                    comment = i;
                    break;
                }
            }
            // inQuotes is never reset between lines, so an unclosed quote runs every following
            // line on until a quote closes it.
            runsOn = runsOn || inQuotes;
        }

        const bool isWhole = !continued && !runsOn;
        const bool looksLikeHeader = !continued && start < line.end && m_bytes[start] == '[';
        if (looksLikeHeader) {
            // The search may reach past this line, but requiring close < comment, which is at most
            // line.end, keeps only a ']' inside the line and before any comment.
            const qsizetype close = m_bytes.indexOf(']', start);
            if (isWhole && close >= 0 && close < comment) {
                line.kind = Line::Kind::Header;
                line.nameStart = start + 1;
                line.nameEnd = close;
                header = m_lines.size();
            } else {
                // A header that runs on or lacks ']' clears the current section, so entries after
                // it get header -1 and never match.
                header = -1;
            }
        } else if (isWhole && equals >= 0) {
            line.kind = Line::Kind::Entry;
            line.nameStart = start;
            line.nameEnd = equals;
            line.valueStart = equals + 1;
            line.valueEnd = comment;
            while (line.valueStart < line.valueEnd && isBlank(m_bytes[line.valueStart]))
                ++line.valueStart;
            while (line.valueEnd > line.valueStart && isBlank(m_bytes[line.valueEnd - 1]))
                --line.valueEnd;
            line.header = header;
        }
        // Trims both headers and entries; on other lines both bounds are 0, so nothing moves.
        while (line.nameEnd > line.nameStart && isBlank(m_bytes[line.nameEnd - 1]))
            --line.nameEnd;
        while (line.nameStart < line.nameEnd && isBlank(m_bytes[line.nameStart]))
            ++line.nameStart;
        m_lines.append(line);
        continued = runsOn;
        at = line.next;
    }
}

QByteArrayView IniLineScanner::nameOf(const Line& line) const
{
    return QByteArrayView(m_bytes).sliced(line.nameStart, line.nameEnd - line.nameStart);
}

QByteArray IniLineScanner::lineEnding() const
{
    for (qsizetype at = 0; at < m_bytes.size(); ++at) {
        if (m_bytes[at] == '\n')
            break;
        if (m_bytes[at] == '\r')
            return m_bytes.mid(at, 2) == "\r\n" ? QByteArray("\r\n") : QByteArray("\r");
    }
    return "\n";
}

std::optional<QByteArray> IniLineScanner::replacingValue(const QByteArray& section, const QByteArray& key,
                                                         const QByteArray& value) const
{
    const Line* found = nullptr;
    for (const Line& line : m_lines) {
        // The loop does not stop at a match, so the key's last line in the section is the one
        // replaced.
        if (line.kind == Line::Kind::Entry && line.header >= 0 && nameOf(m_lines[line.header]) == section
            && nameOf(line) == key)
            found = &line;
    }
    if (!found)
        return std::nullopt;
    QByteArray edited = m_bytes;
    // Example: in "k = old ; c" the value bounds enclose just "old", so the value "new" gives "k =
    // new ; c".
    return edited.replace(found->valueStart, found->valueEnd - found->valueStart, value);
}

std::optional<QByteArray> IniLineScanner::addingAfterHeader(const QByteArray& section, const QByteArray& line) const
{
    const Line* found = nullptr;
    for (const Line& candidate : m_lines) {
        if (candidate.kind == Line::Kind::Header && nameOf(candidate) == section)
            found = &candidate;
    }
    if (!found)
        return std::nullopt;
    QByteArray edited = m_bytes;
    // A header on the last line, without a line end of its own.
    if (found->end == found->next)
        return edited + lineEnding() + line;
    // The added line takes the header's own line end: "[S]\r\nx=1" becomes "[S]\r\nk=v\r\nx=1".
    return edited.insert(found->next, line + m_bytes.sliced(found->end, found->next - found->end));
}

QByteArray IniLineScanner::addingSection(const QByteArray& section, const QByteArray& line) const
{
    const QByteArray ending = lineEnding();
    QByteArray edited = m_bytes;
    if (!edited.isEmpty()) {
        if (!edited.endsWith('\n') && !edited.endsWith('\r'))
            edited += ending;
        // A blank line apart; it also ends a last line left open by a backslash.
        edited += ending;
    }
    // Example: "a=1" has no line end, so LF is used and it becomes "a=1\n\n[S]\nk=v\n".
    return edited + '[' + section + ']' + ending + line + ending;
}

} // namespace aphorel
