#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace aphorel {

class SettingsStore;

// Stores a setting off the caller's thread, so that neither a large file nor another writer at
// work ever holds up the event loop. One worker thread writes, one request at a time and in the
// order they came: a request made while another is being written waits for it, and replaces any
// request still waiting, so of several quick changes only the latest is stored and nothing older
// is written after it. While the store is busy the request is tried again every RetryInterval
// until Patience has passed since it was made; then it is given up as any failed write is. A
// failed write is passed over: the caller's value holds for this run.
//
// Every ending keeps the latest request: when this object goes, and when the process ends by
// exit() (as Qt ends it when its X server goes away), a request still waiting is written, and
// one the store keeps busy is tried for up to Patience more before it is dropped.
//
// The store is called on the worker thread only, never at the same time from two threads.
class SettingWriteQueue {
public:
    static constexpr std::chrono::milliseconds Patience { 1000 };
    static constexpr std::chrono::milliseconds RetryInterval { 20 };

    explicit SettingWriteQueue(SettingsStore& store);
    ~SettingWriteQueue();
    SettingWriteQueue(const SettingWriteQueue&) = delete;
    SettingWriteQueue& operator=(const SettingWriteQueue&) = delete;

    // Returns at once; the store follows.
    void write(const QString& application, const QString& section, const QString& key, const QString& value);

private:
    using Clock = std::chrono::steady_clock;
    struct Request {
        QString application;
        QString section;
        QString key;
        QString value;
        Clock::time_point madeAt;
    };
    void work();
    // Writes what waits, with Patience more for a busy store, and stops the worker.
    void finish();
    static void finishEveryWriter();

    SettingsStore& m_store;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Request> m_waiting;
    std::uint64_t m_requests = 0; // made so far, to tell a newer one from a request tried again
    std::optional<Clock::time_point> m_endedAt;
    std::thread m_worker;
};

} // namespace aphorel
