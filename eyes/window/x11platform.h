#pragma once

#include <QByteArray>

namespace glowerbox {

// The eyes follow the pointer anywhere on the screen, which only an X11 display tells a
// client; on a Wayland session the program runs through XWayland.
enum class DisplayAvailability {
    X11,
    None,
};

// Call before the application object is made: picks Qt's xcb platform (without shared-memory
// images) when an X display is named, and says when there is none. The command line's
// -display, empty when not given, wins over DISPLAY, as it does for Qt.
DisplayAvailability SelectX11Platform(const QByteArray& displayOption);

} // namespace glowerbox
