// Measures how long a window takes to show its settled picture after the pointer moves:
//   bench_latencyprobe <window id> <moves>
// Moves the pointer through XTEST (as a real mouse would, so programs that listen for raw
// motion react) between a point below left and a point above right of the window, and
// after each move reads the window's pixels every millisecond. A move's latency is the time
// to the last change before the picture stays still for QuietMilliseconds; that is shorter
// than the eyes' 200 ms tick, so a glance or blink on a later tick is not counted. Prints
// one latency in milliseconds per line; a move that changed nothing within a second prints
// nothing.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds QuietAfterChange(100);
constexpr milliseconds QuietBeforeMove(400);
constexpr milliseconds GiveUp(1000);
constexpr milliseconds PollInterval(1);

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

struct Probe {
    xcb_connection_t* connection;
    xcb_window_t root;
    xcb_window_t window;
    uint16_t width;
    uint16_t height;

    std::vector<uint8_t> picture() const
    {
        Reply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u),
                                nullptr),
            &std::free);
        if (!image)
            return {};
        const uint8_t* data = xcb_get_image_data(image.get());
        return { data, data + xcb_get_image_data_length(image.get()) };
    }

    void movePointer(int16_t x, int16_t y) const
    {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, x, y, 0);
        xcb_flush(connection);
    }

    // Waits until the picture has not changed for `quiet` (after a first change, if one is
    // awaited) or `limit` has passed since `since`; returns the time of the last change seen.
    std::optional<Clock::time_point> lastChangeBeforeQuiet(Clock::time_point since, milliseconds quiet,
                                                           milliseconds limit, bool awaitChange) const
    {
        std::vector<uint8_t> previous = picture();
        std::optional<Clock::time_point> lastChange;
        Clock::time_point quietSince = Clock::now();
        while (Clock::now() - since < limit) {
            std::this_thread::sleep_for(PollInterval);
            std::vector<uint8_t> current = picture();
            const Clock::time_point now = Clock::now();
            if (current != previous) {
                lastChange = now;
                quietSince = now;
                previous = std::move(current);
            } else if (now - quietSince >= quiet && (lastChange || !awaitChange)) {
                break;
            }
        }
        return lastChange;
    }
};

int16_t clampTo(int value, int limit)
{
    return static_cast<int16_t>(std::clamp(value, 0, limit - 1));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: bench_latencyprobe <window id> <moves>\n", stderr);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int moves = std::atoi(argv[2]);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("bench_latencyprobe: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!geometry || !origin) {
        std::fprintf(stderr, "bench_latencyprobe: no window %s\n", argv[1]);
        return 1;
    }
    const Probe probe { connection, screen->root, window, geometry->width, geometry->height };

    // Far enough apart that every pair of eyes looks clearly elsewhere after each move.
    const int16_t points[2][2] = {
        { clampTo(origin->dst_x - 300, screen->width_in_pixels),
          clampTo(origin->dst_y + geometry->height + 300, screen->height_in_pixels) },
        { clampTo(origin->dst_x + geometry->width + 300, screen->width_in_pixels),
          clampTo(origin->dst_y - 250, screen->height_in_pixels) },
    };
    probe.movePointer(points[1][0], points[1][1]);
    for (int move = 0; move < moves; ++move) {
        probe.lastChangeBeforeQuiet(Clock::now(), QuietBeforeMove, milliseconds(3000), false);
        const int16_t* point = points[move % 2];
        const Clock::time_point start = Clock::now();
        probe.movePointer(point[0], point[1]);
        if (const auto settled = probe.lastChangeBeforeQuiet(start, QuietAfterChange, GiveUp, true)) {
            std::printf("%.1f\n", std::chrono::duration<double, std::milli>(*settled - start).count());
            std::fflush(stdout);
        }
    }
    xcb_disconnect(connection);
    return 0;
}
