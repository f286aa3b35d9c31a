#pragma once

#include "settingsstore.h"

namespace aphorel {

// Settings as INI files, one per application: <root>/<application>/<application>.ini with one
// section per section, in the notation Qt's QSettings reads, and read by QSettings (IniKeyEditor).
// The root is the user's configuration folder (XDG_CONFIG_HOME, else ~/.config) unless a test
// gives one; paths are kept in the file system's own bytes, which need not be UTF-8.
//
// A write changes the one key's line and keeps every other byte of the file. It replaces the
// file atomically; where the file is a symbolic link (as dotfile managers make them) the link
// stays and its target is rewritten, but only when that is a regular file the user may write.
// Only regular files are read, never more than SizeLimit bytes, and no write makes the file
// larger than that. Nothing waits: reading never blocks, and a write that finds another writer
// at work answers Busy at once.
class IniSettingsStore : public SettingsStore {
public:
    static constexpr qint64 SizeLimit = qint64 { 1024 } * 1024;

    IniSettingsStore();
    // An empty root stands for a user without a configuration folder: nothing reads, nothing writes.
    explicit IniSettingsStore(QByteArray root);
    // A root given as text, as tests have it.
    explicit IniSettingsStore(const QString& root);

    QString read(const QString& application, const QString& section, const QString& key,
                 const QString& fallback) const override;
    WriteOutcome write(const QString& application, const QString& section, const QString& key,
                       const QString& value) override;

    // Empty when there is no configuration folder.
    QByteArray encodedFilePath(const QString& application) const;
    // The same as text, to show or for tests; a name that is not UTF-8 does not survive it.
    QString filePath(const QString& application) const;

private:
    QByteArray m_root;
};

} // namespace aphorel
