#pragma once

#include <QMargins>
#include <QtGui/qwindowdefs.h>

#include <chrono>
#include <optional>

namespace aphorel {

// The frame a window manager puts around a top-level window (title bar and borders), as it
// announces it in the window's _NET_FRAME_EXTENTS.
class X11FrameExtents {
public:
    // The frame a window that is not shown yet will get. The manager is asked for it
    // (_NET_REQUEST_FRAME_EXTENTS) and its answer awaited for at most `patience`. No frame
    // where nothing frames windows that could tell: without X11, or on an X server without an
    // EWMH window manager. Nothing when the manager cannot be asked or has not answered in time.
    static std::optional<QMargins> ask(WId window, std::chrono::milliseconds patience);
    // The frame as the manager last announced it; nothing before it has.
    static std::optional<QMargins> current(WId window);
};

} // namespace aphorel
