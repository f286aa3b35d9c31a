/*
 * Implements X11Connection over Qt's own xcb connection, which ofApplication finds through Qt's
 * native X11 interface. Each query sends a request, blocks for its reply and frees it through
 * AdoptReply when the reply leaves scope. atom() caches interned atoms per object. values() and
 * bytes() read 32-bit and 8-bit properties and underlie title(), managerRuns() and
 * managerSupports(). sendToManager flushes instead of waiting, and sync() forces a round trip.
 */
#include "x11connection.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

namespace aphorel {

std::optional<X11Connection> X11Connection::ofApplication()
{
    // No connection without qApp, or when Qt's platform is not X11.
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    return X11Connection(connection, screen->root);
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_window_t root)
    : m_connection(connection)
    , m_root(root)
{
}

xcb_atom_t X11Connection::atom(const char* name) const
{
    // Only atoms the server returned are cached. A failed lookup gives XCB_ATOM_NONE and is asked
    // again next time.
    const QByteArray key(name);
    if (const auto known = m_atoms.constFind(key); known != m_atoms.constEnd())
        return *known;
    // only_if_exists is 0, so the name is created when unknown rather than reported missing.
    const auto reply = AdoptReply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(key.size()), name), nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    m_atoms.insert(key, reply->atom);
    return reply->atom;
}

std::vector<std::uint32_t> X11Connection::values(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
{
    // atom() gives XCB_ATOM_NONE on failure, so the property counts as absent without a request.
    if (property == XCB_ATOM_NONE)
        return {};
    // The length is in 4-byte units, so up to 65536 values are read.
    const auto reply = AdoptReply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1 << 16), nullptr));
    // On a type mismatch the server sends the actual type and no data, so that counts as absent.
    // Format 32 makes the uint32 view below valid.
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: a 2-value property has 8, hence 2 entries.
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

std::optional<QByteArray> X11Connection::bytes(xcb_window_t window, xcb_atom_t property) const
{
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    const auto reply = AdoptReply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 12),
        nullptr));
    // A reply of type XCB_ATOM_NONE means the window has no such property.
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
        return std::nullopt;
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::vector<xcb_window_t> X11Connection::topLevelWindows() const
{
    const auto reply = AdoptReply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1 << 16),
        nullptr));
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        return std::vector<xcb_window_t>(windows, windows + xcb_get_property_value_length(reply.get()) / 4);
    }
    // Falls back to the root's children as the query-tree request returns them.
    const auto tree = AdoptReply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

std::optional<QString> X11Connection::title(xcb_window_t window) const
{
    const xcb_atom_t utf8String = atom("UTF8_STRING");
    const auto reply = AdoptReply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom("_NET_WM_NAME"), utf8String, 0, 1 << 12),
        nullptr));
    // Without the atom check, a missing _NET_WM_NAME, which reports type XCB_ATOM_NONE, would
    // match a failed UTF8_STRING lookup.
    if (reply && utf8String != XCB_ATOM_NONE && reply->type == utf8String && reply->format == 8)
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                 xcb_get_property_value_length(reply.get()));
    // WM_NAME is Latin-1 (STRING) or compound text, which for the plain titles asked about here
    // reads the same as Latin-1.
    const std::optional<QByteArray> name = bytes(window, XCB_ATOM_WM_NAME);
    if (!name)
        return std::nullopt;
    return QString::fromLatin1(*name);
}

bool X11Connection::isViewable(xcb_window_t window) const
{
    const auto reply = AdoptReply(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Viewable means mapped with every ancestor mapped, not merely mapped.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<std::pair<int, int>> X11Connection::positionOnScreen(xcb_window_t window) const
{
    const auto reply = AdoptReply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!reply)
        return std::nullopt;
    return std::pair<int, int>(reply->dst_x, reply->dst_y);
}

bool X11Connection::managerRuns() const
{
    // A manager that went away leaves its property on the root; its check window goes with it.
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    // For FakeFrameManager's root, the two reads give the same single check window. A stale root
    // property names a gone window, whose read is empty.
    const std::vector<std::uint32_t> checkWindow = values(m_root, check, XCB_ATOM_WINDOW);
    return checkWindow.size() == 1 && values(checkWindow[0], check, XCB_ATOM_WINDOW) == checkWindow;
}

bool X11Connection::managerSupports(const char* hint) const
{
    // A stale _NET_SUPPORTED left by a departed manager is not trusted.
    if (!managerRuns())
        return false;
    const std::vector<std::uint32_t> supported = values(m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    const xcb_atom_t wanted = atom(hint);
    return wanted != XCB_ATOM_NONE && std::find(supported.begin(), supported.end(), wanted) != supported.end();
}

void X11Connection::sendToManager(xcb_window_t window, xcb_atom_t type, const std::array<std::uint32_t, 5>& data) const
{
    // Zero-initialised, so the sequence and unused fields are sent as 0.
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    // Not propagated. The message reaches clients selecting either substructure mask on the root.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // No reply follows, so without a flush the message could wait in xcb's buffer.
    xcb_flush(m_connection);
}

void X11Connection::sync() const
{
    // The reply is freed at once. Only the wait for it matters.
    AdoptReply(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace aphorel
