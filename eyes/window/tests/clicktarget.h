#pragma once

#include "xsession.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace glowerbox {

// A window of the test's own that notes the button presses it gets: proof that a click reached
// another program's window rather than one that still holds the pointer.
class ClickTarget {
public:
    ClickTarget(const QString& display, const QRect& place)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t values[] = { screen->white_pixel, XCB_EVENT_MASK_BUTTON_PRESS };
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, static_cast<std::int16_t>(place.x()),
                          static_cast<std::int16_t>(place.y()), static_cast<std::uint16_t>(place.width()),
                          static_cast<std::uint16_t>(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // The place is the user's choice, so window managers keep it (WM_NORMAL_HINTS, USPosition).
        std::uint32_t hints[18] = { 1 };
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    ~ClickTarget() { xcb_disconnect(m_connection); }
    ClickTarget(const ClickTarget&) = delete;
    ClickTarget& operator=(const ClickTarget&) = delete;

    // The middle of the window on the screen, wherever a window manager put it; nothing while
    // it is not shown.
    std::optional<QPoint> centre() const
    {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, m_window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(m_connection,
                                                                    xcb_get_geometry(m_connection, m_window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, m_window, m_root, 0, 0), nullptr);
        std::optional<QPoint> middle;
        if (viewable && geometry && origin)
            middle = QPoint(origin->dst_x + geometry->width / 2, origin->dst_y + geometry->height / 2);
        std::free(geometry);
        std::free(origin);
        return middle;
    }

    // Waits for a press of any button on the window.
    bool waitForPress(std::chrono::milliseconds timeout)
    {
        return waitUntil(
            [this] {
                bool pressed = false;
                while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                    pressed = pressed || (event->response_type & ~0x80) == XCB_BUTTON_PRESS;
                    std::free(event);
                }
                return pressed;
            },
            timeout);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

// Whether some program holds the pointer or the keyboard grabbed: takes both for a moment and
// lets them go at once.
inline bool somethingIsGrabbed(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return true;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_grab_pointer_reply_t* pointer = xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE,
                         XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr);
    xcb_grab_keyboard_reply_t* keyboard = xcb_grab_keyboard_reply(
        connection, xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool grabbed = !pointer || pointer->status != XCB_GRAB_STATUS_SUCCESS || !keyboard
        || keyboard->status != XCB_GRAB_STATUS_SUCCESS;
    std::free(pointer);
    std::free(keyboard);
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_disconnect(connection);
    return grabbed;
}

} // namespace glowerbox
