// Starts a program and waits until it maps its first top-level window:
//   bench_mapwait <program> [arguments...]
// prints "<pid> <window id> <milliseconds from launch to the map>" and leaves the program
// running for the caller to measure and end. Listening on the root window sees the map
// of xeyes, xmessage and a Qt program alike, with no polling delay on either side.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int TimeoutMilliseconds = 20000;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fputs("usage: bench_mapwait <program> [arguments...]\n", stderr);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("bench_mapwait: cannot open the display\n", stderr);
        return 1;
    }
    // The program under test must not inherit our connection.
    fcntl(xcb_get_file_descriptor(connection), F_SETFD, FD_CLOEXEC);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked and answered before the launch, so no map can slip past us.
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::free(error);
        std::fputs("bench_mapwait: cannot listen on the root window\n", stderr);
        return 1;
    }

    const Clock::time_point start = Clock::now();
    // Our standard output carries the answer alone, and a caller reading it to the end
    // must not wait for the program too.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ) != 0) {
        std::perror(argv[1]);
        return 1;
    }

    pollfd watch { xcb_get_file_descriptor(connection), POLLIN, 0 };
    while (millisecondsSince(start) < TimeoutMilliseconds) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            // Menus and tooltips bypass the window manager; a program's own window does not.
            if (map->event != root || map->override_redirect)
                continue;
            const double elapsed = millisecondsSince(start);
            std::printf("%d 0x%x %.2f\n", static_cast<int>(child), map->window, elapsed);
            xcb_disconnect(connection);
            return 0;
        }
        if (xcb_connection_has_error(connection))
            break;
        poll(&watch, 1, 100);
    }
    std::fprintf(stderr, "bench_mapwait: %s mapped no window\n", argv[1]);
    kill(child, SIGTERM);
    return 1;
}
