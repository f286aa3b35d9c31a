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
// to a size limit). Its serialized values are disarmed first (DisarmSerializedValues), so that
// nothing in it is decoded without end.
//
// The copy stays in this process's memory: QSettings reads it as a Qt resource registered for
// this object alone, under a name no other copy has. Nothing is written anywhere, so reading
// needs no writable folder and no file-size allowance (ulimit -f), and a kill leaves nothing.
class PrivateIniCopy {
public:
    explicit PrivateIniCopy(const QByteArray& content);
    ~PrivateIniCopy();
    PrivateIniCopy(const PrivateIniCopy&) = delete;
    PrivateIniCopy& operator=(const PrivateIniCopy&) = delete;

    // False when QSettings could not read the copy.
    bool isRead() const { return m_settings != nullptr; }
    // The text QSettings hands out for "section/key", a list joined by commas; nothing where it has
    // no value.
    std::optional<QString> text(const QString& key) const;
    // Every key QSettings reads, with its value.
    QMap<QString, QVariant> entries() const;

private:
    QByteArray m_image; // the resource as Qt's resource compiler lays it out
    QString m_root; // where it is registered
    bool m_registered = false;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace aphorel
