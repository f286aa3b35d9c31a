#include "x11platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

DisplayAvailability SelectX11Platform()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return DisplayAvailability::None;
    // Qt's xcb platform aborts the program when the named server does not answer; ask first.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable)
        return DisplayAvailability::None;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    return DisplayAvailability::X11;
}
