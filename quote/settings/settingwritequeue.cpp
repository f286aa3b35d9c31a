#include "settingwritequeue.h"

#include "settingsstore.h"
#include "stepbystep.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace aphorel {

namespace {

// The writers alive, for the handler that exit() runs. Made with the first writer, so that it
// outlives the handler, which is registered after it.
struct LiveWriters {
    std::mutex mutex;
    std::vector<SettingWriteQueue*> writers;
};

LiveWriters& liveWriters()
{
    static LiveWriters live;
    return live;
}

} // namespace

SettingWriteQueue::SettingWriteQueue(SettingsStore& store)
    : m_store(store)
{
    LiveWriters& live = liveWriters();
    {
        const std::lock_guard lock(live.mutex);
        live.writers.push_back(this);
    }
    m_worker = std::thread([this] { work(); });
}

SettingWriteQueue::~SettingWriteQueue()
{
    LiveWriters& live = liveWriters();
    {
        const std::lock_guard lock(live.mutex);
        std::erase(live.writers, this);
    }
    finish();
}

void SettingWriteQueue::write(const QString& application, const QString& section, const QString& key,
                              const QString& value)
{
    // exit() runs its handlers before it destroys what was made before them; by the first write,
    // the reading at start has made whatever a write of the store uses.
    static const bool registered = std::atexit(finishEveryWriter) == 0;
    Q_UNUSED(registered);
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = Request { application, section, key, value, Clock::now() };
        ++m_requests;
    }
    m_changed.notify_all();
}

void SettingWriteQueue::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_waiting || m_endedAt; });
        if (!m_waiting)
            return;
        const Request request = *std::exchange(m_waiting, std::nullopt);
        const std::uint64_t number = m_requests;
        lock.unlock();
        auto outcome = SettingsStore::WriteOutcome::Busy;
        const std::optional<Failure> failure = tryStep(
            [&] { outcome = m_store.write(request.application, request.section, request.key, request.value); });
        lock.lock();
        // Patience counts from the request, and again from the end.
        Clock::time_point givenUpAt = request.madeAt + Patience;
        if (m_endedAt)
            givenUpAt = std::max(givenUpAt, *m_endedAt + Patience);
        if (!failure && outcome == SettingsStore::WriteOutcome::Busy && !m_waiting && Clock::now() < givenUpAt) {
            m_waiting = request;
            // A newer request is tried at once.
            m_changed.wait_for(lock, RetryInterval, [this, number] { return m_requests != number; });
        }
    }
}

void SettingWriteQueue::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_endedAt)
            return;
        m_endedAt = Clock::now();
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void SettingWriteQueue::finishEveryWriter()
{
    LiveWriters& live = liveWriters();
    const std::lock_guard lock(live.mutex);
    for (SettingWriteQueue* writer : live.writers)
        writer->finish();
}

} // namespace aphorel
