#pragma once

#include "instanceguard.h"

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>

namespace aphorel {

// One copy per user and X display. The running copy owns an X selection named after the
// program and the user's id ("_APHOREL_RUNNING_U1000"), through a connection of its own that
// stays open while it runs. The X server lets go of a selection when its owner's connection
// closes, which the kernel does when the process ends however it ends, so a copy that crashed or
// was killed never keeps the next one from starting.
//
// The display is the X server itself, whatever name reached it (":0", "unix:0.0") and whatever
// else the environment of each start holds: with or without XDG_RUNTIME_DIR (a desktop session,
// or su, ssh, cron, a launcher), another cache folder, another host name. Looking for an owner
// and taking the selection happen under a server grab, so of two copies started together one
// runs.
//
// Whoever may connect to the display (anyone the user let in with xhost or a shared cookie) can
// take the name first. An owner counts as a running copy only where the X server says which
// process of this machine owns it (the X-Resource extension, for clients on a local socket) and
// that process is this user's; another user's client that holds the name is passed over, and
// the viewer starts without the selection.
//
// Without an X server, and where the application runs on another platform than X11 (native
// Wayland), it connects to nothing and sees no copy: the other guards decide.
class X11SelectionInstanceGuard : public InstanceGuard {
public:
    // An empty display name stands for $DISPLAY.
    explicit X11SelectionInstanceGuard(const QString& programName, QByteArray displayName = {});
    ~X11SelectionInstanceGuard() override;
    X11SelectionInstanceGuard(const X11SelectionInstanceGuard&) = delete;
    X11SelectionInstanceGuard& operator=(const X11SelectionInstanceGuard&) = delete;

    bool isAnotherCopyRunning() override;

    // Whether this copy owns the selection (once asked).
    bool isHolding() const { return m_connection != nullptr; }

private:
    enum class Claim { Taken, OwnedByAnother, OwnedByStranger, NoServer };
    Claim claim();

    QByteArray m_selectionName;
    QByteArray m_displayName;
    xcb_connection_t* m_connection = nullptr;
    bool m_decided = false;
    bool m_anotherCopy = false;
};

} // namespace aphorel
