#pragma once

#include "x11owners.h"

#include <QPoint>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace glowerbox {

// Asks the X server now where the pointer will be a while from now. The SYNC extension's
// Await on the server's SERVERTIME counter holds the question in the server until then, and
// the answer arrives at that time on this connection, which nobody else reads. So a program
// that needs the pointer at a tick can sleep until the answer wakes it: one wakeup a tick, not
// two (once for a timer and once more for the answer to a question asked then).
class X11TimedPointerQuery {
public:
    using Clock = std::chrono::steady_clock;

    // Over a connection of its own; nullptr when the server has no SYNC or no SERVERTIME.
    static std::unique_ptr<X11TimedPointerQuery> connect(const char* displayName, std::uint32_t root);

    // The server answers a connection's questions in order, so a question held for later holds
    // the ones after it too, even once forgotten here. Idle: nothing asked here is still held.
    bool isIdle() const;
    // Whatever was asked here has been answered `delay` from now.
    bool isFreeBy(std::chrono::milliseconds delay) const;

    // Asks for the pointer `delay` from now and forgets the question asked before. Asks nothing
    // when an earlier question still holds the connection past that time.
    void ask(std::chrono::milliseconds delay);
    bool hasQuestion() const { return m_pending.has_value() || m_answer.has_value(); }
    // Takes what has come in without waiting: true once the answer is at hand or the question has
    // failed. For a caller that sleeps until fileDescriptor() is readable.
    bool hasAnswer();
    // The answer to the question asked, waiting for it only if it is late; nothing when no
    // question is pending or the answer does not come (hasFailed() then tells that the
    // connection is of no further use).
    std::optional<QPoint> answer();
    // When the last answer came in: how old it is.
    Clock::time_point answeredAt() const { return m_answeredAt; }
    bool hasFailed() const { return m_failed; }
    int fileDescriptor() const;

private:
    X11TimedPointerQuery(X11Connection connection, std::uint32_t root, std::uint32_t serverTime);
    void take(void* reply);
    void fail();
    void forget();

    X11Connection m_connection;
    std::uint32_t m_root;
    std::uint32_t m_serverTime; // the SERVERTIME counter
    std::optional<unsigned int> m_pending; // asked, not yet come in
    std::optional<QPoint> m_answer; // come in, not yet taken by answer()
    Clock::time_point m_heldUntil; // when the server answers what was asked last
    Clock::time_point m_answeredAt;
    bool m_failed = false;
};

} // namespace glowerbox
