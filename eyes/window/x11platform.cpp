#include "x11platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace glowerbox {

DisplayAvailability SelectX11Platform(const QByteArray& displayOption)
{
    if (displayOption.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return DisplayAvailability::None;
    // Qt's xcb platform aborts the program when the named server does not answer; ask first.
    xcb_connection_t* connection = xcb_connect(displayOption.isEmpty() ? nullptr : displayOption.constData(), nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable)
        return DisplayAvailability::None;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    // The eyes' pictures are small (a 96 x 64 strip at a time). Through shared memory every
    // repaint of the strip would first wait for the X server to finish with the last one, a round
    // trip that wakes Qt's event reader and then us: two more wakeups a picture, where sending
    // the few kilobytes over the socket costs none.
    qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    return DisplayAvailability::X11;
}

} // namespace glowerbox
