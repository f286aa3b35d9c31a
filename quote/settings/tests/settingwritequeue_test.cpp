// The write queue against a store that takes its time or is kept busy, as a large file on a slow
// disk or another writer holding the lock would: the caller never waits, the latest request is
// the one stored, nothing older is written after it, and every ending writes what waits.
#include "settingsstore.h"
#include "settingwritequeue.h"

#include "ordinaryuser.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace aphorel {

using namespace std::chrono_literals;

namespace {

// A store whose writes wait at a gate while it is closed, and answer Busy while it is busy.
class GatedStore : public SettingsStore {
public:
    QString read(const QString&, const QString&, const QString&, const QString& fallback) const override
    {
        return fallback;
    }
    WriteOutcome write(const QString&, const QString&, const QString&, const QString& value) override
    {
        std::unique_lock lock(m_mutex);
        ++m_calls;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        if (m_busy)
            return WriteOutcome::Busy;
        m_stored.append(value);
        m_changed.notify_all();
        return WriteOutcome::Written;
    }

    void setOpen(bool open)
    {
        const std::lock_guard lock(m_mutex);
        m_open = open;
        m_changed.notify_all();
    }
    void setBusy(bool busy)
    {
        const std::lock_guard lock(m_mutex);
        m_busy = busy;
    }
    bool waitForCalls(int calls)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_calls >= calls; });
    }
    int calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }
    QStringList stored() const
    {
        const std::lock_guard lock(m_mutex);
        return m_stored;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
    bool m_busy = false;
    int m_calls = 0;
    QStringList m_stored;
};

void request(SettingWriteQueue& queue, const char* value)
{
    queue.write(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Random"),
                QString::fromLatin1(value));
}

} // namespace

// Clicks during a slow write return at once and merge: the one being written finishes, the
// latest of the rest follows it, and the ones between are never written.
TEST(SettingWriteQueue, RequestsDuringAWriteMergeAndTheLatestComesLast)
{
    GatedStore store;
    store.setOpen(false);
    {
        SettingWriteQueue queue(store);
        request(queue, "1");
        ASSERT_TRUE(store.waitForCalls(1));
        // Each returns although the store is stuck in the first write.
        request(queue, "2");
        request(queue, "3");
        request(queue, "4");
        EXPECT_EQ(store.calls(), 1) << "a second write began while the first was under way";
        store.setOpen(true);
    }
    EXPECT_EQ(store.stored(), QStringList({ "1", "4" }));
}

// A request the store keeps busy is tried again until it goes through; a newer one replaces it
// and no older value is written after the newer.
TEST(SettingWriteQueue, ABusyStoreTakesTheLatestOnceFree)
{
    GatedStore store;
    store.setBusy(true);
    SettingWriteQueue queue(store);
    request(queue, "1");
    ASSERT_TRUE(store.waitForCalls(3)) << "a busy store was not tried again";
    request(queue, "2");
    ASSERT_TRUE(store.waitForCalls(store.calls() + 2));
    store.setBusy(false);
    for (int waited = 0; store.stored().isEmpty() && waited < 500; ++waited)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(store.stored(), QStringList { "2" });
}

// The program ends while another writer holds the store: the request still waiting is tried
// for Patience from the end, not only from the click, and stored once the store is free.
TEST(SettingWriteQueue, TheEndWaitsForABusyStore)
{
    GatedStore store;
    store.setBusy(true);
    auto queue = std::make_unique<SettingWriteQueue>(store);
    request(*queue, "1");
    // Close to the end of the patience the click had.
    std::this_thread::sleep_for(SettingWriteQueue::Patience - 100ms);
    std::thread freeing([&store] {
        std::this_thread::sleep_for(SettingWriteQueue::Patience * 7 / 10);
        store.setBusy(false);
    });
    queue.reset();
    freeing.join();
    EXPECT_EQ(store.stored(), QStringList { "1" });
}

// exit() skips every destructor on the stack, as when Qt ends the program because its X server
// went away: the request waiting for a busy store is still written.
TEST(SettingWriteQueue, ExitWritesWhatWaits)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const ChildOutcome outcome = RunInChild([&]() -> int {
        // Written to the pipe, which outlives the child.
        class PipeStore : public GatedStore {
        public:
            explicit PipeStore(int descriptor)
                : m_descriptor(descriptor)
            {
            }
            WriteOutcome write(const QString& application, const QString& section, const QString& key,
                               const QString& value) override
            {
                const WriteOutcome outcome = GatedStore::write(application, section, key, value);
                if (outcome == WriteOutcome::Written) [[maybe_unused]]
                    const ssize_t written = ::write(m_descriptor, value.toLatin1().constData(), 1);
                return outcome;
            }

        private:
            int m_descriptor;
        };
        // Neither is ever destroyed, as objects on the stack of a program ended by exit().
        auto* store = new PipeStore(ends[1]);
        store->setBusy(true);
        auto* queue = new SettingWriteQueue(*store);
        request(*queue, "7");
        std::thread freeing([store] {
            std::this_thread::sleep_for(300ms);
            store->setBusy(false);
        });
        freeing.detach();
        std::exit(1);
    });
    ::close(ends[1]);
    char written = 0;
    const ssize_t got = ::read(ends[0], &written, 1);
    ::close(ends[0]);
    EXPECT_TRUE(outcome.exitedWith(1)) << outcome.describe();
    EXPECT_EQ(got, 1) << "nothing was written";
    EXPECT_EQ(written, '7');
}

} // namespace aphorel
