#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace aphorel {

// An INI file in the notation Qt's QSettings writes and reads, worked on as the file's own
// bytes, one key at a time: what QSettings would read for a key, and the same bytes with that
// key's value changed and everything else left as it was (comments, other sections and keys,
// blanks, line ends).
//
// Reading follows QSettings to the letter, quirks included, since files written and hand-edited
// under earlier versions must keep their meaning: "[Info]" and "[%49nfo]" are one section, the
// last of several lines for a key wins, a value may be quoted, escaped, a comma list or one of
// the @-notations, ';' starts a comment, and a section named between "Info" and "Info/Random"
// (such as "[Info/A]") hides the key from QSettings altogether.
//
// Section and key names are single names without '/'.
class IniText {
public:
    explicit IniText(QByteArray bytes);

    // The text QSettings would hand out for the key (a list joined by commas), or nothing
    // where it would have no value.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // The bytes with the key set to value: the key's value is replaced where the file has one,
    // else a line is added to the section, else the section is added at the end. Nothing when
    // no such edit would read back as value.
    std::optional<QByteArray> withValue(const QString& section, const QString& key, const QString& value) const;

private:
    struct Line {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype equals = -1; // the first '=' outside quotes, an index into the file
        bool isHeader = false;
        QString section; // as QSettings names it: "Info/" for "[Info]", "" before any header
    };

    const Line* effectiveLine(const QString& section, const QString& key) const;
    QVariant variantOf(const Line& line) const;
    QByteArray lineEnding() const;
    QByteArray replacingValue(const Line& line, const QByteArray& encoded) const;
    std::optional<QByteArray> addingToSection(const QString& section, const QByteArray& keyLine) const;
    QByteArray addingSection(const QString& section, const QByteArray& keyLine) const;

    QByteArray m_bytes;
    QList<Line> m_lines;
    QList<QString> m_sections; // every section name, sorted as QSettings keeps them
};

} // namespace aphorel
