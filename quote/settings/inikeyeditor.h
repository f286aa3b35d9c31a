#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace aphorel {

// An INI file in the notation Qt's QSettings reads, worked on as the file's own bytes, one key at
// a time: what QSettings reads for a key, and the same bytes with that key's value changed and
// everything else left as it was (comments, other sections and keys, blanks, line ends).
//
// QSettings does the reading, on a private copy (PrivateIniCopy), so a file means to the viewer
// what it means to QSettings, quirks included: "[Info]" and "[%49nfo]" are one section, the last
// of several lines for a key wins, a value may be quoted, escaped or a comma list, and a section
// named between "Info" and "Info/Random" (such as "[Info/A]") hides the key altogether. The one
// exception is a serialized value ("@Variant(...)", "@DateTime(...)"), which is never decoded
// and reads as its text.
//
// Section and key names are single names without '/'.
class IniKeyEditor {
public:
    explicit IniKeyEditor(QByteArray bytes);

    // The text QSettings hands out for the key (a list joined by commas), or nothing where it
    // has no value or QSettings could not read the copy.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // The bytes with the key set to value: the key's value is replaced where the section has a
    // line for it, else a line is added after the section's header, else the section is added
    // at the end. The first of these that QSettings reads back with the key at value and every
    // other key as before is the edit; nothing where none is, or where the section, the key or
    // the value are not plain text (letters, digits, '-', '+', '.', '_').
    std::optional<QByteArray> withValue(const QString& section, const QString& key, const QString& value) const;

private:
    QByteArray m_bytes;
};

} // namespace aphorel
