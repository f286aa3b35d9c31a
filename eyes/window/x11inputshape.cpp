#include "x11inputshape.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace glowerbox {

void CopyBoundingShapeToInput(QWidget& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr || !window.testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (shape == nullptr || !shape->present)
        return;
    // Copied within the server, in the window's device pixels, on Qt's own connection: the
    // bounding shape Qt has just set arrives first, at any scale factor.
    const auto client = static_cast<xcb_window_t>(window.winId());
    xcb_shape_combine(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_SHAPE_SK_BOUNDING, client, 0, 0, client);
    xcb_flush(connection);
}

} // namespace glowerbox
