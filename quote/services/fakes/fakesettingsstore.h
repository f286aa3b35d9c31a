#pragma once

#include "failure.h"
#include "settingsstore.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace aphorel {

class FakeSettingsStore : public SettingsStore {
public:
    QString read(const QString& application, const QString& section, const QString& key,
                 const QString& fallback) const override
    {
        if (m_readFailure)
            throw Failure(*m_readFailure);
        return m_values.value(path(application, section, key), fallback);
    }
    WriteOutcome write(const QString& application, const QString& section, const QString& key,
                       const QString& value) override
    {
        m_writes.append(value);
        if (m_writeFailure)
            throw Failure(*m_writeFailure);
        if (m_busy)
            return WriteOutcome::Busy;
        m_values.insert(path(application, section, key), value);
        m_stored.append(value);
        return WriteOutcome::Written;
    }

    void setValue(const QString& application, const QString& section, const QString& key, const QString& value)
    {
        m_values.insert(path(application, section, key), value);
    }
    std::optional<QString> value(const QString& application, const QString& section, const QString& key) const
    {
        const QString full = path(application, section, key);
        return m_values.contains(full) ? std::optional(m_values.value(full)) : std::nullopt;
    }
    // Every value written, in order, whether or not the write succeeded.
    const QStringList& writes() const { return m_writes; }
    // The values that were stored, in order.
    const QStringList& stored() const { return m_stored; }
    void failReadsWith(int number) { m_readFailure = number; }
    void failWritesWith(int number) { m_writeFailure = number; }
    // As while another program holds the store: writes answer Busy.
    void setBusy(bool busy) { m_busy = busy; }

private:
    static QString path(const QString& application, const QString& section, const QString& key)
    {
        return application + QLatin1Char('/') + section + QLatin1Char('/') + key;
    }

    QHash<QString, QString> m_values;
    QStringList m_writes;
    QStringList m_stored;
    bool m_busy = false;
    std::optional<int> m_readFailure;
    std::optional<int> m_writeFailure;
};

} // namespace aphorel
