#pragma once

#include "x11connection.h"

#include <QPoint>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace glowerbox {

// Asks the X server now where the pointer will be a while from now. The SYNC extension's
// Await on the server's SERVERTIME counter holds the question in the server until then; the
// answer then waits on this connection, which nobody listens to, until the program wakes and
// takes it. So a sleeping program that looks at the pointer once a second wakes once a second,
// not twice (once for the timer and once more for the answer to a question asked then).
class X11TimedPointerQuery {
public:
    // Over a connection of its own; nullptr when the server has no SYNC or no SERVERTIME.
    static std::unique_ptr<X11TimedPointerQuery> connect(const char* displayName, std::uint32_t root);

    // Asks for the pointer `delay` from now, a little before, so the answer is there on time;
    // forgets the question asked before. Asks nothing when an earlier question still holds the
    // connection past that time (the server answers in order): answer() is then empty.
    void ask(std::chrono::milliseconds delay);
    // The answer to the question asked, waiting for it only if it is late; nothing when no
    // question is pending or the answer does not come (hasFailed() then tells to stop asking).
    std::optional<QPoint> answer();
    bool hasFailed() const { return m_failed; }

private:
    using Clock = std::chrono::steady_clock;

    X11TimedPointerQuery(X11Connection connection, std::uint32_t root, std::uint32_t serverTime);
    void forget();

    X11Connection m_connection;
    std::uint32_t m_root;
    std::uint32_t m_serverTime; // the SERVERTIME counter
    std::optional<unsigned int> m_pending;
    Clock::time_point m_heldUntil; // when the server answers the pending question
    bool m_failed = false;
};

} // namespace glowerbox
