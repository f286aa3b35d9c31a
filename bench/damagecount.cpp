// Counts how often a window's picture changes, without looking at its pixels:
//   bench_damagecount <window id> <seconds>
// Asks the X server for the window's damage (the DAMAGE extension, one event for every drawing
// into it) and counts bursts: the events of one repaint arrive together, a repaint is at least
// a tick (200 ms) from the next. Prints the count. It sends nothing per event, so the X server
// pays only for writing the events while bench/run measures it.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds SameRepaint(50);

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: bench_damagecount <window id> <seconds>\n", stderr);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const auto until = Clock::now() + std::chrono::duration<double>(std::atof(argv[2]));

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present)
        return 1;
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const xcb_damage_damage_t watch = xcb_generate_id(connection);
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_damage_create_checked(connection, watch, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES));
    if (error != nullptr) {
        std::fprintf(stderr, "bench_damagecount: no window %s\n", argv[1]);
        return 1;
    }

    long repaints = 0;
    Clock::time_point lastEvent;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd socket { xcb_get_file_descriptor(connection), POLLIN, 0 };
        poll(&socket, 1, static_cast<int>(left));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const Clock::time_point now = Clock::now();
                if (repaints == 0 || now - lastEvent > SameRepaint)
                    ++repaints;
                lastEvent = now;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            break;
    }
    std::printf("%ld\n", repaints);
    xcb_disconnect(connection);
    return 0;
}
