/*
 * Answers whether any top-level window on the first X screen has a given title, compared
 * case-insensitively, using the application's XCB connection. Windows come from the window
 * manager's _NET_CLIENT_LIST when it is set, else from the root window's children. A window's
 * title is _NET_WM_NAME in UTF-8 where both atoms exist, else WM_NAME as Latin-1, else WM_NAME of
 * any type decoded as UTF-8. Every reply is held in an XcbReply, which frees it with std::free.
 */
#include "x11windowfinder.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Owns an XCB reply, which XCB allocates with malloc and the caller must free.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> adopt(T* reply)
{
    return XcbReply<T>(reply, &std::free);
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // only_if_exists is 1, so a name nobody has interned yields XCB_ATOM_NONE instead of a new
    // atom.
    const auto reply = adopt(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The windows the window manager lists as its clients, or nothing when none keeps the list.
std::optional<std::vector<xcb_window_t>> clientList(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t property = internAtom(connection, "_NET_CLIENT_LIST");
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    const auto reply = adopt(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, property, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32)
        return std::nullopt;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, four per window id.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<xcb_window_t>(windows, windows + count);
}

std::vector<xcb_window_t> rootChildren(xcb_connection_t* connection, xcb_window_t root)
{
    const auto reply = adopt(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!reply)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(reply.get()));
}

std::optional<QString> textProperty(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type)
{
    const auto reply = adopt(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1 << 12), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    // UTF8_STRING for _NET_WM_NAME; WM_NAME is Latin-1 (STRING) or compound text, which for
    // the plain titles asked about here reads the same as Latin-1.
    if (type == XCB_ATOM_STRING)
        return QString::fromLatin1(bytes, length);
    return QString::fromUtf8(bytes, length);
}

std::optional<QString> titleOf(xcb_connection_t* connection, xcb_window_t window,
                               xcb_atom_t netWmName, xcb_atom_t utf8String)
{
    if (netWmName != XCB_ATOM_NONE && utf8String != XCB_ATOM_NONE) {
        if (auto title = textProperty(connection, window, netWmName, utf8String))
            return title;
    }
    if (auto title = textProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING))
        return title;
    // XCB_GET_PROPERTY_TYPE_ANY takes WM_NAME in whatever type it carries, such as compound text,
    // and textProperty decodes that as UTF-8.
    return textProperty(connection, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY);
}

}

bool X11WindowFinder::hasTopLevelWindow(const QString& title) const
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // Only the first screen's root window is searched.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    const xcb_window_t root = screen->root;

    const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8String = internAtom(connection, "UTF8_STRING");
    const std::vector<xcb_window_t> windows
        = clientList(connection, root).value_or(rootChildren(connection, root));
    for (const xcb_window_t window : windows) {
        const auto windowTitle = titleOf(connection, window, netWmName, utf8String);
        if (windowTitle && windowTitle->compare(title, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
