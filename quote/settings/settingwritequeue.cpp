#include "settingwritequeue.h"

#include "settingsstore.h"
#include "stepbystep.h"

namespace aphorel {

SettingWriteQueue::SettingWriteQueue(SettingsStore& store)
    : m_store(store)
{
    m_retry.setInterval(RetryInterval);
    m_retry.callOnTimeout([this] { tryWaiting(); });
}

SettingWriteQueue::~SettingWriteQueue()
{
    // The program ends: one last try, and no more waiting.
    if (m_waiting) {
        tryStep(
            [this] { m_store.write(m_waiting->application, m_waiting->section, m_waiting->key, m_waiting->value); });
    }
}

void SettingWriteQueue::write(const QString& application, const QString& section, const QString& key,
                              const QString& value)
{
    m_waiting = Request { application, section, key, value };
    m_sinceRequest.start();
    tryWaiting();
}

void SettingWriteQueue::tryWaiting()
{
    auto outcome = SettingsStore::WriteOutcome::Busy;
    const std::optional<Failure> failure = tryStep([this, &outcome] {
        outcome = m_store.write(m_waiting->application, m_waiting->section, m_waiting->key, m_waiting->value);
    });
    if (!failure && outcome == SettingsStore::WriteOutcome::Busy && m_sinceRequest.elapsed() < Patience.count()) {
        if (!m_retry.isActive())
            m_retry.start();
        return;
    }
    m_waiting.reset();
    m_retry.stop();
}

} // namespace aphorel
