#include "x11platform.h"

#include "scopedenvironment.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <sys/socket.h>

namespace glowerbox {

DisplayAvailability SelectX11Platform(const QByteArray& displayOption, ScopedEnvironment& qtEnvironment)
{
    if (displayOption.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return DisplayAvailability::None;
    // Qt's xcb platform aborts the program when the named server does not answer; ask first.
    xcb_connection_t* connection = xcb_connect(displayOption.isEmpty() ? nullptr : displayOption.constData(), nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable)
        return DisplayAvailability::None;
    qtEnvironment.set("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    // The eyes' pictures are small (a 96 x 64 strip at a time). Through shared memory every
    // repaint of the strip would first wait for the X server to finish with the last one, a round
    // trip that wakes Qt's event reader and then us: two more wakeups a picture, where sending
    // the few kilobytes over the socket costs none.
    qtEnvironment.set("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    return DisplayAvailability::X11;
}

void WidenX11SendBuffer()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr)
        return;
    // Four whole pictures at a scale of 3 (573 x 657 pixels of 4 bytes); the system caps what it
    // grants (net.core.wmem_max, commonly 208 KiB: the eye strip up to a scale of 2). A failure
    // leaves the buffer as it was.
    const int size = 8 * 1024 * 1024;
    setsockopt(xcb_get_file_descriptor(x11->connection()), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

} // namespace glowerbox
