#include "x11frameextents.h"

#include "x11connection.h"

#include <thread>

namespace aphorel {

namespace {

std::optional<QMargins> announcedExtents(const X11Connection& x11, xcb_window_t window)
{
    const std::vector<std::uint32_t> extents = x11.values(window, x11.atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                    static_cast<int>(extents[3]));
}

} // namespace

std::optional<QMargins> X11FrameExtents::ask(WId window, std::chrono::milliseconds patience)
{
    const std::optional<X11Connection> x11 = X11Connection::ofApplication();
    if (!x11 || !x11->managerRuns())
        return QMargins();
    const auto id = static_cast<xcb_window_t>(window);
    if (const auto known = announcedExtents(*x11, id))
        return known;
    if (!x11->managerSupports("_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;

    x11->sendToManager(id, x11->atom("_NET_REQUEST_FRAME_EXTENTS"), {});
    // The answer is a property change on the window, which Qt's event thread reads; asking for
    // the property again is simpler than listening, and managers answer within milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (const auto answer = announcedExtents(*x11, id))
            return answer;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<QMargins> X11FrameExtents::current(WId window)
{
    const std::optional<X11Connection> x11 = X11Connection::ofApplication();
    if (!x11)
        return std::nullopt;
    return announcedExtents(*x11, static_cast<xcb_window_t>(window));
}

} // namespace aphorel
