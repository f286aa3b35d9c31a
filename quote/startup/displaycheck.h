#pragma once

#include <QByteArray>
#include <QString>

namespace aphorel {

// Qt ends the program with an abort (a core dump and a screenful about plugins) when none of the
// platforms it tries can start: a stale WAYLAND_DISPLAY, a Wayland session without Qt's Wayland
// platform (qt6-wayland), an X server that does not answer. The viewer therefore picks the
// platform itself before the application object exists, in the order Qt would try them, passing
// over those that cannot start, so that it can say in one line what is wrong.
struct DisplayChoice {
    // The platform to start Qt on, as Qt names it ("wayland", "xcb", "offscreen", with any
    // ":arguments"); empty when none can start.
    QByteArray platform;
    // Why none can, one clause for each platform tried.
    QString problem;
};

// The command line's -platform, -display and -platformpluginpath, empty when not given. A
// -platform list is taken as it stands; a QT_QPA_PLATFORM list is tried first, then the displays
// the session names (Wayland, then X11), so that a list naming only a display that does not
// answer still finds one that does. Where neither names a platform, Qt's own order: Wayland where
// WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", then X11.
DisplayChoice ChooseDisplay(const QByteArray& platformOption, const QByteArray& displayOption,
                            const QByteArray& pluginPathOption = {});

} // namespace aphorel
