#pragma once

#include "windowfinder.h"

namespace aphorel {

// Looks through the X server's top-level client windows: the window manager's client list
// where there is one, else the root window's children. Without an X11 connection (another
// platform plugin) it finds nothing.
class X11WindowFinder : public WindowFinder {
public:
    bool hasTopLevelWindow(const QString& title) const override;
};

} // namespace aphorel
