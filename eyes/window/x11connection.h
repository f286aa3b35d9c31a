#pragma once

#include <QPoint>

#include <memory>
#include <optional>

struct xcb_connection_t;
struct xcb_query_pointer_reply_t;

namespace glowerbox {

// An X connection of our own, closed with its owner.
struct X11ConnectionCloser {
    void operator()(xcb_connection_t* connection) const;
};
using X11Connection = std::unique_ptr<xcb_connection_t, X11ConnectionCloser>;

// Where a QueryPointer answer puts the pointer, freeing the answer; nothing when the question failed.
std::optional<QPoint> X11PointerPosition(xcb_query_pointer_reply_t* reply);

} // namespace glowerbox
