#include "inikeyeditor.h"

#include "inilinescanner.h"
#include "privateinicopy.h"

#include <QList>
#include <QMap>
#include <QVariant>

#include <algorithm>

namespace aphorel {

namespace {

// Text that needs neither quotes nor escapes, as a name or as a value.
bool isPlain(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'-' || c == u'+' || c == u'.';
    });
}

// Every key but the one edited. QSettings takes "Info/Random/" (an empty name in a section
// "[Info/Random]") for "Info/Random" too, so that counts as the edited one.
QMap<QString, QVariant> otherEntries(const PrivateIniCopy& copy, const QString& edited)
{
    QMap<QString, QVariant> entries = copy.entries();
    entries.removeIf(
        [&](const auto& entry) { return entry.key().split(u'/', Qt::SkipEmptyParts).join(u'/') == edited; });
    return entries;
}

} // namespace

IniKeyEditor::IniKeyEditor(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
}

std::optional<QString> IniKeyEditor::value(const QString& section, const QString& key) const
{
    return PrivateIniCopy(m_bytes).text(section + u'/' + key);
}

std::optional<QByteArray> IniKeyEditor::withValue(const QString& section, const QString& key,
                                                  const QString& value) const
{
    if (!isPlain(section) || !isPlain(key) || (!value.isEmpty() && !isPlain(value)))
        return std::nullopt;
    const QByteArray sectionName = section.toLatin1();
    const QByteArray keyLine = key.toLatin1() + '=' + value.toLatin1();
    const QString wanted = section + u'/' + key;
    const PrivateIniCopy before(m_bytes);
    if (!before.isRead())
        return std::nullopt;
    // Every key of a large file takes long to compare; it is done only for an edit that stores
    // the value, and once.
    std::optional<QMap<QString, QVariant>> others;

    const IniLineScanner lines(m_bytes);
    const std::optional<QByteArray> candidates[] = {
        lines.replacingValue(sectionName, key.toLatin1(), value.toLatin1()),
        lines.addingAfterHeader(sectionName, keyLine),
        lines.addingSection(sectionName, keyLine),
    };
    // The line locator knows the notation only roughly: an open quote or a backslash at the end
    // can swallow what is added, and a section such as "[Info/A]" hides the key for good.
    for (const std::optional<QByteArray>& candidate : candidates) {
        if (!candidate)
            continue;
        const PrivateIniCopy after(*candidate);
        if (after.text(wanted) != value)
            continue;
        if (!others)
            others = otherEntries(before, wanted);
        if (otherEntries(after, wanted) == *others)
            return candidate;
    }
    return std::nullopt;
}

} // namespace aphorel
