#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace aphorel {

// INI bytes as QSettings reads them, so that what the viewer makes of its file is what QSettings
// makes of it. QSettings opens only the copy made here, never the user's own file: that one is
// read by the caller, which decides what may be read at all (a regular file, without waiting, up
// to a size limit). The copy lies in a folder made for it that only this user may enter, and goes
// with this object; its serialized values are disarmed first (DisarmSerializedValues), so that
// nothing in it is decoded without end.
//
// The folder is made in $XDG_RUNTIME_DIR where that is usable, else in $TMPDIR, else in /tmp.
class PrivateIniCopy {
public:
    explicit PrivateIniCopy(const QByteArray& content);
    ~PrivateIniCopy();
    PrivateIniCopy(const PrivateIniCopy&) = delete;
    PrivateIniCopy& operator=(const PrivateIniCopy&) = delete;

    // False when no copy could be made anywhere, or QSettings could not read it.
    bool isRead() const { return m_settings != nullptr; }
    // The text QSettings hands out for "section/key", a list joined by commas; nothing where it has
    // no value.
    std::optional<QString> text(const QString& key) const;
    // Every key QSettings reads, with its value.
    QMap<QString, QVariant> entries() const;

private:
    QByteArray m_folder; // in the file system's own bytes
    std::unique_ptr<QSettings> m_settings;
};

} // namespace aphorel
