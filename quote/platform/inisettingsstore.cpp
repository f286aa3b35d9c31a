#include "inisettingsstore.h"

#include "failure.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

// QSettings guards a write with <file>.lock, and a writer clearing a stale lock with
// <lock>.rmlock, and so on. A writer killed between making one of these and writing its process
// id into it leaves an empty lock that Qt only calls stale after 30 s, and the next toggle would
// hang that long. Qt holds every lock natively from the moment it makes it, so a lock that
// nobody holds natively was abandoned: remove it, deepest first.
void removeAbandonedLocks(const QString& lockPath)
{
    QStringList chain;
    for (QString lock = lockPath; QFileInfo::exists(lock); lock += QStringLiteral(".rmlock"))
        chain.prepend(lock);
    for (const QString& lock : chain)
        QLockFile(lock).removeStaleLockFile();
}

}

IniSettingsStore::IniSettingsStore()
    : IniSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
{
}

IniSettingsStore::IniSettingsStore(QString root)
    : m_root(std::move(root))
{
}

QString IniSettingsStore::filePath(const QString& application) const
{
    return QDir(m_root).filePath(application + QLatin1Char('/') + application + QStringLiteral(".ini"));
}

QString IniSettingsStore::read(const QString& application, const QString& section,
                               const QString& key, const QString& fallback) const
{
    const QSettings settings(filePath(application), QSettings::IniFormat);
    const QVariant value = settings.value(section + QLatin1Char('/') + key);
    // A stray line elsewhere in a hand-edited file (FormatError) does not make the key unreadable:
    // QSettings still has every line it understood, and would hand them out without the error
    // once the file is in its cache.
    if (settings.status() == QSettings::AccessError || !value.isValid())
        return fallback;
    // An unquoted comma makes QSettings read a list; the text as written is what counts.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void IniSettingsStore::write(const QString& application, const QString& section,
                             const QString& key, const QString& value)
{
    const QString path = filePath(application);
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw Failure(Failure::FileAccess, QStringLiteral("Cannot create %1").arg(QFileInfo(path).path()));
    removeAbandonedLocks(path + QStringLiteral(".lock"));
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(section + QLatin1Char('/') + key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Failure(Failure::FileAccess, QStringLiteral("Cannot write %1").arg(path));
}
