#pragma once

#include <QByteArray>

namespace glowerbox {

class ScopedEnvironment;

// The eyes follow the pointer anywhere on the screen, which only an X11 display tells a
// client; on a Wayland session the program runs through XWayland.
enum class DisplayAvailability {
    X11,
    None,
};

// Call before the application object is made: picks Qt's xcb platform (without shared-memory
// images) when an X display is named, and says when there is none. The command line's
// -display, empty when not given, wins over DISPLAY, as it does for Qt. The choice is set in
// `qtEnvironment`, to be restored once the application object is made, so that the programs the
// eyes start (an editor for the order form, a browser for links) run where they would have.
DisplayAvailability SelectX11Platform(const QByteArray& displayOption, ScopedEnvironment& qtEnvironment);

// Call once the application object is made: lets Qt's X connection take a whole picture of the
// eyes at once. Linux lets a program write to a local socket only while less than a quarter of
// its send buffer waits for the reader, so a picture larger than that (the eye strip on a
// screen scaled by 1.5 or more, the whole monster at any scale) made Qt wait for the X server
// to read it: one more wakeup a picture.
void WidenX11SendBuffer();

} // namespace glowerbox
