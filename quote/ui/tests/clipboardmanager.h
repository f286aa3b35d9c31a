#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

struct xcb_connection_t;

namespace aphorel {

// A minimal X clipboard manager for window tests: it owns CLIPBOARD_MANAGER on the given
// display and, when a program that owns the clipboard asks it to SAVE_TARGETS on its way out,
// fetches the clipboard's text as UTF8_STRING and keeps it.
class ClipboardManager {
public:
    explicit ClipboardManager(const QString& display);
    ~ClipboardManager();
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    bool isRunning() const { return m_connection != nullptr; }
    // The text saved from the last program that handed its clipboard over.
    std::optional<QByteArray> savedText() const;

private:
    void run();

    xcb_connection_t* m_connection = nullptr;
    uint32_t m_window = 0;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::optional<QByteArray> m_saved;
};

} // namespace aphorel
