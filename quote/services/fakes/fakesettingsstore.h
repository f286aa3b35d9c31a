/*
 * Settings store fake that keeps values in a hash keyed by application, section and key. It logs
 * every attempted write and every successful store separately. Tests can make reads or writes
 * throw a Failure with a chosen number, or make writes answer Busy without storing. A single mutex
 * guards every member, so the values can be read back while another thread is still writing.
 */
#pragma once

#include "failure.h"
#include "settingsstore.h"

#include <QHash>
#include <QStringList>

#include <mutex>
#include <optional>

namespace aphorel {

// The settings writer calls write() on a thread of its own: every member takes the lock.
class FakeSettingsStore : public SettingsStore {
public:
    QString read(const QString& application, const QString& section, const QString& key,
                 const QString& fallback) const override
    {
        const std::lock_guard lock(m_mutex);
        // Once failReadsWith has been called, every later read throws that number; no member
        // resets it.
        if (m_readFailure)
            throw Failure(*m_readFailure);
        return m_values.value(path(application, section, key), fallback);
    }
    WriteOutcome write(const QString& application, const QString& section, const QString& key,
                       const QString& value) override
    {
        const std::lock_guard lock(m_mutex);
        // The attempt is logged before the failure and busy checks, so a write that throws or
        // answers Busy still appears in writes().
        m_writes.append(value);
        // A write failure wins over Busy: with both set, the write throws.
        if (m_writeFailure)
            throw Failure(*m_writeFailure);
        // A busy write changes neither the values nor stored().
        if (m_busy)
            return WriteOutcome::Busy;
        m_values.insert(path(application, section, key), value);
        m_stored.append(value);
        return WriteOutcome::Written;
    }

    // Seeds a value directly. It bypasses the failure and busy settings and is not logged in
    // writes() or stored().
    void setValue(const QString& application, const QString& section, const QString& key, const QString& value)
    {
        const std::lock_guard lock(m_mutex);
        m_values.insert(path(application, section, key), value);
    }
    std::optional<QString> value(const QString& application, const QString& section, const QString& key) const
    {
        const std::lock_guard lock(m_mutex);
        const QString full = path(application, section, key);
        // An empty optional means the key was never stored, which is different from a stored empty
        // string.
        return m_values.contains(full) ? std::optional(m_values.value(full)) : std::nullopt;
    }
    // Every value written, in order, whether or not the write succeeded.
    QStringList writes() const
    {
        const std::lock_guard lock(m_mutex);
        // Returned by value, so the caller gets a snapshot taken under the lock while the writer
        // thread may keep appending.
        return m_writes;
    }
    // The values that were stored, in order.
    QStringList stored() const
    {
        const std::lock_guard lock(m_mutex);
        return m_stored;
    }
    void failReadsWith(int number)
    {
        const std::lock_guard lock(m_mutex);
        m_readFailure = number;
    }
    void failWritesWith(int number)
    {
        const std::lock_guard lock(m_mutex);
        m_writeFailure = number;
    }
    // As while another program holds the store: writes answer Busy.
    void setBusy(bool busy)
    {
        const std::lock_guard lock(m_mutex);
        m_busy = busy;
    }

private:
    // For example, "app", "Main", "Left" becomes "app/Main/Left".
    static QString path(const QString& application, const QString& section, const QString& key)
    {
        return application + QLatin1Char('/') + section + QLatin1Char('/') + key;
    }

    // Mutable so that the const members read and value can lock it.
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_values;
    QStringList m_writes;
    QStringList m_stored;
    bool m_busy = false;
    std::optional<int> m_readFailure;
    std::optional<int> m_writeFailure;
};

} // namespace aphorel
