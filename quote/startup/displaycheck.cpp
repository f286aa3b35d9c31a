#include "displaycheck.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace aphorel {

DisplayReachability CheckDisplay(const QByteArray& platformOption, const QByteArray& displayOption)
{
    const QByteArray platform = platformOption.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : platformOption;
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return DisplayReachability::LeftToQt;
    xcb_connection_t* connection = xcb_connect(displayOption.isEmpty() ? nullptr : displayOption.constData(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (connected)
        return DisplayReachability::Reachable;
    // A Wayland session without X: Qt picks its Wayland platform where that is installed.
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return DisplayReachability::LeftToQt;
    return DisplayReachability::Unreachable;
}

} // namespace aphorel
