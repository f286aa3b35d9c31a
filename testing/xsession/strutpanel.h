#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A panel as desktops have them, played by the test: a dock window (_NET_WM_WINDOW_TYPE_DOCK)
// along the bottom of the screen that keeps that strip for itself (_NET_WM_STRUT_PARTIAL and
// _NET_WM_STRUT), which a window manager then keeps other windows off.
class StrutPanel {
public:
    // A panel `height` pixels high along the bottom of the screen, from x `left` for `width` pixels.
    StrutPanel(const QString& display, QSize screen, int left, int width, int height)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
        , m_area(left, screen.height() - height, width, height)
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t background = root->black_pixel;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, root->root,
                          static_cast<std::int16_t>(m_area.x()), static_cast<std::int16_t>(m_area.y()),
                          static_cast<std::uint16_t>(m_area.width()), static_cast<std::uint16_t>(m_area.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &background);
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                            32, 1, &dock);
        // left, right, top, bottom, then the stretches: left and right in y, top and bottom in x.
        const std::array<std::uint32_t, 12> partial { 0,
                                                      0,
                                                      0,
                                                      static_cast<std::uint32_t>(height),
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      static_cast<std::uint32_t>(left),
                                                      static_cast<std::uint32_t>(left + width - 1) };
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, partial.size(), partial.data());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32,
                            4, partial.data());
        xcb_map_window(m_connection, m_window);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~StrutPanel() { xcb_disconnect(m_connection); }
    StrutPanel(const StrutPanel&) = delete;
    StrutPanel& operator=(const StrutPanel&) = delete;

    // The strip of the screen the panel keeps.
    QRect area() const { return m_area; }
    // The decimal window id, as xdotool and xwininfo take it.
    QString window() const { return QString::number(m_window); }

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
    QRect m_area;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};
