#include "x11timedpointerquery.h"

#include <xcb/sync.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include <poll.h>

namespace glowerbox {

namespace {

using std::chrono::milliseconds;

// An answer this late is given up: the server is held up, or its SERVERTIME does not advance.
constexpr milliseconds GiveUpAfter(250);

// The SERVERTIME counter among the server's system counters. Read by hand: each entry is a
// counter, a 64-bit resolution, a name length and the name, padded to 4 bytes, which xcb's
// iterator (1.15) steps over two bytes short.
std::optional<xcb_sync_counter_t> serverTimeCounter(xcb_connection_t* connection)
{
    const X11Reply<xcb_sync_list_system_counters_reply_t> reply(
        xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr));
    if (!reply)
        return std::nullopt;
    std::optional<xcb_sync_counter_t> found;
    const auto* entry = reinterpret_cast<const unsigned char*>(reply.get() + 1);
    const unsigned char* end = entry + std::size_t { reply->length } * 4;
    constexpr std::size_t HeaderSize = 14; // counter 4, resolution 8, name length 2
    for (std::uint32_t index = 0; index < reply->counters_len && entry + HeaderSize <= end; ++index) {
        std::uint32_t counter;
        std::uint16_t nameLength;
        std::memcpy(&counter, entry, sizeof counter);
        std::memcpy(&nameLength, entry + 12, sizeof nameLength);
        if (entry + HeaderSize + nameLength > end)
            break;
        if (std::string_view(reinterpret_cast<const char*>(entry + HeaderSize), nameLength) == "SERVERTIME")
            found = counter;
        entry += (HeaderSize + nameLength + 3) & ~std::size_t { 3 };
    }
    return found;
}

} // namespace

std::unique_ptr<X11TimedPointerQuery> X11TimedPointerQuery::connect(const char* displayName, std::uint32_t root)
{
    X11Connection connection(xcb_connect(displayName, nullptr));
    if (xcb_connection_has_error(connection.get()))
        return nullptr;
    const xcb_query_extension_reply_t* sync = xcb_get_extension_data(connection.get(), &xcb_sync_id);
    if (sync == nullptr || !sync->present)
        return nullptr;
    const X11Reply<xcb_sync_initialize_reply_t> version(xcb_sync_initialize_reply(
        connection.get(), xcb_sync_initialize(connection.get(), XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION),
        nullptr));
    if (!version)
        return nullptr;
    const std::optional<xcb_sync_counter_t> serverTime = serverTimeCounter(connection.get());
    if (!serverTime)
        return nullptr;
    return std::unique_ptr<X11TimedPointerQuery>(new X11TimedPointerQuery(std::move(connection), root, *serverTime));
}

X11TimedPointerQuery::X11TimedPointerQuery(X11Connection connection, std::uint32_t root, std::uint32_t serverTime)
    : m_connection(std::move(connection))
    , m_root(root)
    , m_serverTime(serverTime)
{
}

bool X11TimedPointerQuery::isIdle() const
{
    return !m_pending && m_heldUntil <= Clock::now();
}

bool X11TimedPointerQuery::isFreeBy(milliseconds delay) const
{
    return m_heldUntil <= Clock::now() + delay;
}

void X11TimedPointerQuery::ask(milliseconds delay)
{
    forget();
    if (m_failed)
        return;
    // Answers to forgotten questions are dropped as they are read: read them now, so that the
    // descriptor is not left readable with nothing for us.
    while (const X11Reply<xcb_generic_event_t> event { xcb_poll_for_event(m_connection.get()) })
        ;
    const Clock::time_point now = Clock::now();
    if (!isFreeBy(delay))
        return;
    // A question asked before still holds the connection; this one is taken after it.
    const Clock::time_point taken = std::max(now, m_heldUntil);
    const auto hold = std::chrono::ceil<milliseconds>(std::max(now + delay - taken, Clock::duration::zero()));

    xcb_sync_waitcondition_t condition {};
    condition.trigger.counter = m_serverTime;
    condition.trigger.wait_type = XCB_SYNC_VALUETYPE_RELATIVE;
    condition.trigger.wait_value.lo = static_cast<std::uint32_t>(hold.count());
    condition.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    // No CounterNotify event when the wait ends: it would pile up unread.
    condition.event_threshold = { std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::uint32_t>::max() };
    xcb_sync_await(m_connection.get(), 1, &condition);
    m_pending = xcb_query_pointer(m_connection.get(), m_root).sequence;
    xcb_flush(m_connection.get());
    m_heldUntil = taken + hold;
}

bool X11TimedPointerQuery::hasAnswer()
{
    if (m_answer || m_failed)
        return true;
    if (!m_pending)
        return false;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(m_connection.get(), *m_pending, &reply, &error) == 0) {
        // Nothing else is meant to arrive here, but what does (an error) must not pile up.
        while (const X11Reply<xcb_generic_event_t> event { xcb_poll_for_queued_event(m_connection.get()) })
            ;
        if (xcb_connection_has_error(m_connection.get()))
            fail();
        return m_failed;
    }
    const X11Reply<xcb_generic_error_t> passedOver(error);
    take(reply);
    return true;
}

std::optional<QPoint> X11TimedPointerQuery::answer()
{
    if (m_pending && !m_failed) {
        const Clock::time_point giveUpAt = std::max(Clock::now(), m_heldUntil) + GiveUpAfter;
        // Normally the answer has come, or woke the caller, and is read without waiting.
        while (!hasAnswer()) {
            const auto left = std::chrono::ceil<milliseconds>(giveUpAt - Clock::now());
            if (left.count() <= 0) {
                fail();
                break;
            }
            pollfd socket { fileDescriptor(), POLLIN, 0 };
            poll(&socket, 1, static_cast<int>(left.count()));
        }
    }
    return std::exchange(m_answer, std::nullopt);
}

int X11TimedPointerQuery::fileDescriptor() const
{
    return xcb_get_file_descriptor(m_connection.get());
}

void X11TimedPointerQuery::take(void* reply)
{
    m_pending.reset();
    // The server has answered all there was: nothing holds the connection any longer.
    m_heldUntil = m_answeredAt = Clock::now();
    m_answer = X11PointerPosition(static_cast<xcb_query_pointer_reply_t*>(reply));
    m_failed = !m_answer;
}

void X11TimedPointerQuery::fail()
{
    m_failed = true;
    forget();
}

void X11TimedPointerQuery::forget()
{
    if (m_pending)
        xcb_discard_reply(m_connection.get(), *std::exchange(m_pending, std::nullopt));
    m_answer.reset();
}

} // namespace glowerbox
