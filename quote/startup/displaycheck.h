#pragma once

#include <QByteArray>

namespace aphorel {

// Qt's X11 platform aborts the program when it cannot connect to its display. Asked before the
// application object exists, this lets the program say so in one line and end with code 1.
enum class DisplayReachability {
    Reachable,
    // Another platform was asked for (offscreen, wayland): whether it works is Qt's to find out.
    LeftToQt,
    Unreachable,
};

// The command line's -platform and -display, empty when not given, win over QT_QPA_PLATFORM
// and DISPLAY, as they do for Qt.
DisplayReachability CheckDisplay(const QByteArray& platformOption, const QByteArray& displayOption);

} // namespace aphorel
