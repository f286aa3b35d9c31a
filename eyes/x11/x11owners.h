#pragma once

#include <QPoint>

#include <memory>
#include <optional>

struct xcb_connection_t;
struct xcb_query_pointer_reply_t;

namespace glowerbox {

// Owners of what the X server hands the eyes: every reply, event and error xcb gives out is
// freed by an X11Reply, so no code of ours calls free() on one. The viewer keeps a twin in
// quote/x11/x11connection.h.

// An X connection of our own, closed with its owner.
struct X11ConnectionCloser {
    void operator()(xcb_connection_t* connection) const;
};
using X11Connection = std::unique_ptr<xcb_connection_t, X11ConnectionCloser>;

// An answer, event or error of the X server, freed with its owner.
struct X11ReplyFree {
    void operator()(void* reply) const;
};
template <typename Reply>
using X11Reply = std::unique_ptr<Reply, X11ReplyFree>;

// Where a QueryPointer answer puts the pointer, freeing the answer; nothing when the question failed.
std::optional<QPoint> X11PointerPosition(xcb_query_pointer_reply_t* reply);

} // namespace glowerbox
