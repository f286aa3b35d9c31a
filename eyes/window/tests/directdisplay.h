#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace glowerbox {

// The test's own connection to a session's X server, for what must be timed to the millisecond:
// reading a few screen pixels and moving the pointer without starting a tool each time.
class DirectDisplay {
public:
    explicit DirectDisplay(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (isConnected())
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~DirectDisplay() { xcb_disconnect(m_connection); }
    DirectDisplay(const DirectDisplay&) = delete;
    DirectDisplay& operator=(const DirectDisplay&) = delete;

    bool isConnected() const { return xcb_connection_has_error(m_connection) == 0; }

    // The screen's pixels in `area`; a null image on failure.
    QImage grab(const QRect& area) const
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection,
                                                           xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                                         m_root, area.x(), area.y(), area.width(),
                                                                         area.height(), ~0u),
                                                           nullptr);
        if (reply == nullptr)
            return {};
        QImage image;
        // A 24-bit screen keeps 32 bits a pixel, as RGB32 does.
        if (xcb_get_image_data_length(reply) == area.width() * area.height() * 4)
            image = QImage(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4,
                           QImage::Format_RGB32)
                        .copy();
        std::free(reply);
        return image;
    }

    // Motion through XTEST, as a real mouse (and xte) makes it: the server reports raw motion.
    void moveLikeMouse(QPoint to) const
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, to.x(), to.y(), 0);
        xcb_flush(m_connection);
    }

    // Waits until the server has carried out every request sent before.
    void sync() const
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // A warp, as xdotool's mousemove makes it: the pointer jumps without raw motion.
    void warp(QPoint to) const
    {
        xcb_warp_pointer(m_connection, XCB_WINDOW_NONE, m_root, 0, 0, 0, 0, to.x(), to.y());
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

} // namespace glowerbox
