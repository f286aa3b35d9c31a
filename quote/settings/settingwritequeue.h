#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

namespace aphorel {

class SettingsStore;

// Stores a setting without ever holding up the event loop, where the store may find another
// writer at work: the write is tried at once and, while the store is busy, again from a timer
// until Patience has passed since the latest request; then it is given up as any failed write
// is. A request made meanwhile replaces the waiting one, so of several quick changes only the
// latest is stored. A failed write is passed over: the caller's value holds for this run.
//
// A write still waiting when this object goes (the program ends) is tried once more, without
// waiting, and otherwise dropped.
class SettingWriteQueue {
public:
    static constexpr std::chrono::milliseconds Patience { 1000 };
    static constexpr std::chrono::milliseconds RetryInterval { 20 };

    explicit SettingWriteQueue(SettingsStore& store);
    ~SettingWriteQueue();
    SettingWriteQueue(const SettingWriteQueue&) = delete;
    SettingWriteQueue& operator=(const SettingWriteQueue&) = delete;

    void write(const QString& application, const QString& section, const QString& key, const QString& value);

private:
    struct Request {
        QString application;
        QString section;
        QString key;
        QString value;
    };
    void tryWaiting();

    SettingsStore& m_store;
    std::optional<Request> m_waiting;
    QElapsedTimer m_sinceRequest;
    QTimer m_retry;
};

} // namespace aphorel
