#pragma once

#include <QString>

namespace aphorel {

// The per-user settings: texts by application, section and key.
class SettingsStore {
public:
    enum class WriteOutcome {
        Written,
        Busy, // another writer has the store at this moment: nothing was written, try again later
    };

    virtual ~SettingsStore() = default;
    // The stored text, or fallback when there is none or the store cannot be read.
    virtual QString read(const QString& application, const QString& section, const QString& key,
                         const QString& fallback) const = 0;
    // Stores the text without waiting for anyone (SettingWriteQueue waits, on a thread of its own).
    // Throws Failure when the text could not be stored.
    virtual WriteOutcome write(const QString& application, const QString& section, const QString& key,
                               const QString& value) = 0;
};

} // namespace aphorel
