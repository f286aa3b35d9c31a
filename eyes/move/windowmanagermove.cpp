#include "windowmanagermove.h"

#include "x11owners.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace glowerbox {

namespace {

constexpr std::uint32_t MoveAction = 8; // _NET_WM_MOVERESIZE_MOVE
constexpr std::uint32_t KeyboardMoveAction = 10; // _NET_WM_MOVERESIZE_MOVE_KEYBOARD
constexpr std::uint32_t NormalApplication = 1; // the source indication of an ordinary program

struct Atoms {
    xcb_atom_t supported;
    xcb_atom_t supportingWindowManager;
    xcb_atom_t moveResize;
};

std::optional<Atoms> internAtoms(xcb_connection_t* connection)
{
    constexpr std::array<const char*, 3> names { "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_MOVERESIZE" };
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies {};
    for (std::size_t index = 0; index < names.size(); ++index)
        cookies[index] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[index])),
                                         names[index]);
    std::array<xcb_atom_t, names.size()> atoms {};
    bool complete = true;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[index], nullptr));
        complete = complete && reply != nullptr;
        atoms[index] = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    }
    if (!complete)
        return std::nullopt;
    return Atoms { atoms[0], atoms[1], atoms[2] };
}

xcb_window_t windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A manager names a window of its own on the root window and on that window itself; the
// property on the root alone may have outlived a manager that has ended.
bool managerRuns(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms)
{
    const xcb_window_t check = windowProperty(connection, root, atoms.supportingWindowManager);
    return check != XCB_WINDOW_NONE && windowProperty(connection, check, atoms.supportingWindowManager) == check;
}

bool managerSupports(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms)
{
    const X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atoms.supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* supported = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto* end = supported
        + static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t);
    return std::find(supported, end, atoms.moveResize) != end;
}

// A button held now ends the move when it is let go. With none held (the item was chosen with
// a click, or from the keyboard), none: EWMH's value for a move that no button drives. Naming
// the left button there made xfwm4 wait for its release, and keep the pointer and keyboard
// grabbed after Escape. Managers that start no move without a button held (metacity, weston's)
// leave it to our own move loop.
std::uint32_t buttonFor(std::uint16_t heldButtons)
{
    for (std::uint32_t button = 1; button <= 5; ++button) {
        if (heldButtons & (XCB_BUTTON_MASK_1 << (button - 1)))
            return button;
    }
    return 0;
}

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool StartWindowManagerMove(QWidget& window, MoveInput input)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || !window.isWindow())
        return false;
    const auto client = static_cast<xcb_window_t>(window.winId());

    // The pointer of this moment: the manager keeps the window's offset to the position we
    // name, so naming an older one (the click that opened a menu) makes the window jump.
    const X11Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, client), nullptr));
    if (!pointer || !pointer->same_screen)
        return false;
    const std::optional<Atoms> atoms = internAtoms(connection);
    if (!atoms || !managerRuns(connection, pointer->root, *atoms)
        || !managerSupports(connection, pointer->root, *atoms))
        return false;

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = client;
    message.type = atoms->moveResize;
    message.data.data32[0] = static_cast<std::uint32_t>(pointer->root_x);
    message.data.data32[1] = static_cast<std::uint32_t>(pointer->root_y);
    message.data.data32[2] = input == MoveInput::Keyboard ? KeyboardMoveAction : MoveAction;
    message.data.data32[3] = input == MoveInput::Keyboard ? 0 : buttonFor(pointer->mask);
    message.data.data32[4] = NormalApplication;

    // The manager grabs the pointer (and the keyboard) for the move, which fails while we hold
    // a grab (a menu that has just closed may); on Qt's own connection the ungrab reaches the
    // server first.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_send_event(connection, 0, pointer->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

bool PointerHeldElsewhere(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return false;
    const auto client = static_cast<xcb_window_t>(window.winId());
    const X11Reply<xcb_grab_pointer_reply_t> grab(
        xcb_grab_pointer_reply(connection,
                               xcb_grab_pointer(connection, 0, client, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
                               nullptr));
    if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
        return false;
    }
    return grab && grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

bool KeyboardHeldElsewhere(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return false;
    const auto client = static_cast<xcb_window_t>(window.winId());
    const X11Reply<xcb_grab_keyboard_reply_t> grab(xcb_grab_keyboard_reply(
        connection,
        xcb_grab_keyboard(connection, 0, client, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr));
    if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
        return false;
    }
    return grab && grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

std::optional<QPoint> WindowPlaceOnServer(QWidget& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return std::nullopt;
    const auto client = static_cast<xcb_window_t>(window.winId());
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr));
    if (!geometry)
        return std::nullopt;
    const X11Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client, geometry->root, 0, 0), nullptr));
    if (!place)
        return std::nullopt;
    return QPoint(place->dst_x, place->dst_y);
}

} // namespace glowerbox
