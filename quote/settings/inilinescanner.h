#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace aphorel {

// Where a section's header and a key's line lie in INI text, found from the notation alone:
//   - lines end at LF, CR LF or CR; blanks (spaces and tabs) at their start do not count;
//   - a line that starts with ';' is a comment, as is the rest of a line after a ';' outside
//     double quotes;
//   - a line that starts with '[' names a section, up to the first ']' and without blanks
//     around the name; the lines after it, up to the next such line, are that section's;
//   - other lines are "key=value" at their first '=' outside double quotes, the value without
//     the blanks around it;
//   - a double quote left open, or a backslash before the line end, runs a line on into the next.
// A UTF-8 byte-order mark before the first line is passed over.
//
// Names are compared as they are written, without escapes. A line that runs on into the next is
// neither a header nor a key's line, and the lines after a header that runs on belong to no
// section: where this is unsure it finds nothing. Nor does it know every rule of the notation;
// callers check each edit by reading it back.
class IniLineScanner {
public:
    explicit IniLineScanner(QByteArray bytes);

    // The bytes with the value of the key's last line in the section replaced; nothing where the
    // section has no line for the key.
    std::optional<QByteArray> replacingValue(const QByteArray& section, const QByteArray& key,
                                             const QByteArray& value) const;
    // The bytes with `line` added right after the section's last header; nothing where there is
    // no such header.
    std::optional<QByteArray> addingAfterHeader(const QByteArray& section, const QByteArray& line) const;
    // The bytes with the section, holding `line`, added at the end after a blank line.
    QByteArray addingSection(const QByteArray& section, const QByteArray& line) const;

private:
    struct Line {
        enum class Kind { Other, Header, Entry };
        Kind kind = Kind::Other;
        qsizetype end = 0; // where its line end starts
        qsizetype next = 0; // where the next line starts
        qsizetype nameStart = 0; // the section's name, or the key's
        qsizetype nameEnd = 0;
        qsizetype valueStart = 0; // an entry's value
        qsizetype valueEnd = 0;
        qsizetype header = -1; // an entry's section: the index of its header line, -1 for none known
    };
    QByteArrayView nameOf(const Line& line) const;
    // The first line end in the text; LF where there is none.
    QByteArray lineEnding() const;

    QByteArray m_bytes;
    QList<Line> m_lines;
};

} // namespace aphorel
