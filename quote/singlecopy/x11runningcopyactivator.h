#pragma once

#include "runningcopyactivator.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <vector>

namespace aphorel {

class X11Connection;

// Finds the running copy's main window among the top-level windows by its title, and makes
// sure it is this program's: its class (WM_CLASS) is this application's name and it belongs
// to a process of this user on this machine that runs a program of the same name. A window
// of another program that happens to carry the title is left alone. Under a window manager
// the window is activated (_NET_ACTIVE_WINDOW, as a taskbar does on a click); on a bare X
// server it is raised and given the focus. A modal window open over it (a transient of it,
// and of the same process) goes on top last.
// Before that, each of these windows that the monitors do not show whole is moved where the
// placement given says, so that a window left where no monitor shows it comes back too.
class X11RunningCopyActivator : public RunningCopyActivator {
public:
    // Where a window's client area goes to be seen whole, from its client area and frame and
    // the monitors, all in the X server's pixels; nothing where it may stay.
    using Placement = std::function<std::optional<QPoint>(const QRect& clientArea, const QMargins& frame,
                                                          const QList<QRect>& monitors)>;

    explicit X11RunningCopyActivator(Placement placement = {});
    void bringToFront(const QString& mainWindowTitle) override;
    // The same for this copy's own windows, asked for over the session bus: the main window, then
    // each modal window over the one before.
    void bringOwnWindowsForward(const std::vector<xcb_window_t>& chain);

private:
    void bringForward(const X11Connection& x11, const std::vector<xcb_window_t>& chain);

    Placement m_placement;
};

} // namespace aphorel
