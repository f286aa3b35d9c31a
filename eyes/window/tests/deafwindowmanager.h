#pragma once

#include "xsession.h"

#include <QString>

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace glowerbox {

// A window manager as programs see it on the root window (EWMH's check window, and
// _NET_WM_MOVERESIZE among what it supports) that moves nothing when asked, as weston's X11
// window manager does with a move that no button drives. It notes the move requests it gets.
// Played by the test on a bare X server: it takes no windows in hand.
class DeafWindowManager {
public:
    struct MoveRequest {
        int x;
        int y;
        std::uint32_t action;
        std::uint32_t button;
    };

    explicit DeafWindowManager(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_check = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_check, m_root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        for (const xcb_window_t window : { m_root, m_check })
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, check, XCB_ATOM_WINDOW, 32, 1, &m_check);
        m_moveResize = atom("_NET_WM_MOVERESIZE");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1,
                            &m_moveResize);
        // Requests to the manager go to the root window, for whoever listens to its substructure.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~DeafWindowManager() { xcb_disconnect(m_connection); }
    DeafWindowManager(const DeafWindowManager&) = delete;
    DeafWindowManager& operator=(const DeafWindowManager&) = delete;

    bool isConnected() const { return xcb_connection_has_error(m_connection) == 0; }

    std::optional<MoveRequest> waitForMoveRequest(std::chrono::milliseconds timeout)
    {
        std::optional<MoveRequest> request;
        waitUntil(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                    if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE && message->type == m_moveResize)
                        request = MoveRequest { static_cast<int>(message->data.data32[0]),
                                                static_cast<int>(message->data.data32[1]), message->data.data32[2],
                                                message->data.data32[3] };
                    std::free(event);
                }
                return request.has_value();
            },
            timeout);
        return request;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_check = XCB_WINDOW_NONE;
    xcb_atom_t m_moveResize = XCB_ATOM_NONE;
};

} // namespace glowerbox
