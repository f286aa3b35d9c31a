#pragma once

#include "settingsstore.h"

// Settings as INI files, one per application: <root>/<application>/<application>.ini with one
// group per section. The root is the user's XDG configuration folder unless a test gives one.
class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore();
    explicit IniSettingsStore(QString root);

    QString read(const QString& application, const QString& section, const QString& key,
                 const QString& fallback) const override;
    void write(const QString& application, const QString& section, const QString& key,
               const QString& value) override;

    QString filePath(const QString& application) const;

private:
    QString m_root;
};
