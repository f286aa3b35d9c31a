#pragma once

#include "runningcopyactivator.h"

namespace aphorel {

// Finds the running copy's main window among the top-level windows by its title, and makes
// sure it is this program's: its class (WM_CLASS) is this application's name and it belongs
// to a process of this user on this machine that runs a program of the same name. A window
// of another program that happens to carry the title is left alone. Under a window manager
// the window is activated (_NET_ACTIVE_WINDOW, as a taskbar does on a click); on a bare X
// server it is raised and given the focus. A modal window open over it (a transient of it,
// and of the same process) goes on top last.
class X11RunningCopyActivator : public RunningCopyActivator {
public:
    void bringToFront(const QString& mainWindowTitle) override;
};

} // namespace aphorel
