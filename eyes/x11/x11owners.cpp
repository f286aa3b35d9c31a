/*
 * Closes X connections and frees xcb replies for their unique_ptr owners; a QueryPointer reply
 * becomes its root coordinates and is freed once read.
 */
#include "x11owners.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace glowerbox {

void X11ConnectionCloser::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

void X11ReplyFree::operator()(void* reply) const
{
    std::free(reply);
}

std::optional<QPoint> X11PointerPosition(xcb_query_pointer_reply_t* reply)
{
    if (reply == nullptr)
        return std::nullopt;
    const X11Reply<xcb_query_pointer_reply_t> owned(reply);
    // Root coordinates are the pointer's place on the whole screen, not in a window.
    return QPoint(owned->root_x, owned->root_y);
}

} // namespace glowerbox
