#include "inisettingsstore.h"

#include "failure.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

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
    if (settings.status() != QSettings::NoError || !value.isValid())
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
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(section + QLatin1Char('/') + key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Failure(Failure::FileAccess, QStringLiteral("Cannot write %1").arg(path));
}
