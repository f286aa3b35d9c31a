/*
 * Tests CenterForm on an X session that runs no window manager, with the test itself playing a
 * manager's EWMH side. A FakeFrameManager opens its own xcb connection and marks the root window
 * as managed, naming its check window and the two frame-extent hints it supports. It then either
 * answers _NET_REQUEST_FRAME_EXTENTS on a polling thread, or keeps silent and sets
 * _NET_FRAME_EXTENTS only when the test calls frame(). One application on one session serves the
 * whole suite. Each test builds its manager before its form, so the root's properties are in place
 * before CenterForm runs.
 */
#include "placement.h"

#include "applicationonsession.h"
#include "qtprinters.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace aphorel {

using namespace std::chrono_literals;

// Centring against the EWMH side of a window manager that this test plays itself on a bare X
// server, so that it can answer a window's question about its frame, or keep silent and frame
// the window only after it shows.

namespace {

// Passes 0 for only_if_exists, so the server creates the atom if no client has named it yet. Gives
// XCB_ATOM_NONE when no reply comes, for example on a broken connection.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb allocates each reply with malloc, so free() releases it. A null reply is fine here.
    std::free(reply);
    return atom;
}

// Names itself on the root window as a manager does and says it supports frame-extent
// requests; answers them, on a thread of its own, when told to.
class FakeFrameManager {
public:
    FakeFrameManager(const QString& display, QMargins frame, bool answers)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
        , m_frame(frame)
    {
        // The first screen of the display, whose root is the window the check and supported
        // properties go on.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_check = xcb_generate_id(m_connection);
        // A 1 x 1 input-only window off the screen. It is never mapped, so it serves only as the
        // check window.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_check, m_root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t checkAtom = internAtom(m_connection, "_NET_SUPPORTING_WM_CHECK");
        // The root and the check window both name the check window. X11Connection::managerRuns
        // accepts a manager only when the two match.
        for (const xcb_window_t window : { m_root, m_check })
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, checkAtom, XCB_ATOM_WINDOW, 32, 1,
                                &m_check);
        m_request = internAtom(m_connection, "_NET_REQUEST_FRAME_EXTENTS");
        m_extents = internAtom(m_connection, "_NET_FRAME_EXTENTS");
        const xcb_atom_t supported[] = { m_request, m_extents };
        // Lists exactly the two frame-extent atoms, so a lookup of _NET_REQUEST_FRAME_EXTENTS
        // finds it supported.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, internAtom(m_connection, "_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, 2, supported);
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // Client messages sent to the root with the substructure masks reach clients selecting
        // either mask on it, so this connection receives the requests.
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        // A round trip, so the properties are on the server before any form is built.
        sync();
        // When the manager stays silent, no thread starts, m_answering stays empty and the
        // destructor skips the join.
        if (answers)
            m_answering = std::thread([this] { answerRequests(); });
    }
    ~FakeFrameManager()
    {
        // The thread must stop before the connection is used here. Otherwise two threads would
        // share the connection.
        m_stop = true;
        if (m_answering.joinable())
            m_answering.join();
        // The root's properties go, so a later test on the same session sees no manager.
        xcb_delete_property(m_connection, m_root, internAtom(m_connection, "_NET_SUPPORTING_WM_CHECK"));
        xcb_delete_property(m_connection, m_root, internAtom(m_connection, "_NET_SUPPORTED"));
        xcb_destroy_window(m_connection, m_check);
        // Pending requests are handled before the connection closes, so the deletions are not
        // lost.
        sync();
        xcb_disconnect(m_connection);
    }

    // Frames the window: announces its frame, as a manager does once it has put one round it.
    void frame(xcb_window_t window)
    {
        // Called either only from the answering thread or, when there is none, only from the test.
        // So the connection never has two users at once.
        announceFrame(window);
        sync();
    }

private:
    void answerRequests()
    {
        while (!m_stop) {
            // Polls rather than blocks, so a stop is noticed within about 2 ms.
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            // Strips the high bit that the server sets on events delivered by SendEvent, as these
            // requests are.
            if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                // The message's window is the client window the request is about. Other client
                // messages are ignored.
                if (message->type == m_request)
                    frame(message->window);
            }
            std::free(event);
        }
    }
    void announceFrame(xcb_window_t window)
    {
        // left, right, top, bottom
        const std::uint32_t extents[] = { static_cast<std::uint32_t>(m_frame.left()),
                                          static_cast<std::uint32_t>(m_frame.right()),
                                          static_cast<std::uint32_t>(m_frame.top()),
                                          static_cast<std::uint32_t>(m_frame.bottom()) };
        // EWMH orders the four values left, right, top, bottom, unlike QMargins. managersFrame (4,
        // 30, 4, 4) becomes {4, 4, 30, 4}.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_extents, XCB_ATOM_CARDINAL, 32, 4, extents);
    }
    // Asking for the input focus needs a reply, so it waits until the server has handled
    // everything sent before it.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection;
    QMargins m_frame;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_check = XCB_WINDOW_NONE;
    xcb_atom_t m_request = XCB_ATOM_NONE;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
    // Atomic because the destructor writes it while the answering thread reads it.
    std::atomic<bool> m_stop = false;
    std::thread m_answering;
};

// 378 checks that this frame moves the centred place away from the frameless one.
const QMargins managersFrame(4, 30, 4, 4);
const QSize formSize(300, 200);

class CentringWithAManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // WindowManager::None leaves the fake as the only manager the form can meet.
        s_qt = new ApplicationOnSession<QApplication>(
            "quote_ui_x11_test", XSession::Options { .monitors = {}, .windowManager = WindowManager::None });
        s_session = &s_qt->session();
    }
    static void TearDownTestSuite()
    {
        delete s_qt;
        s_qt = nullptr;
        s_session = nullptr;
    }

    static QPoint centredWith(QMargins frame)
    {
        // The expected place comes from the same centredClientPosition on the primary screen's
        // geometry.
        return centredClientPosition(QGuiApplication::primaryScreen()->geometry(), formSize, frame);
    }
    static bool becomes(QWidget& form, QPoint clientPlace)
    {
        return waitUntil(
            [&] {
                // Processes Qt's pending events so that form.geometry() can change while the wait
                // goes on.
                QApplication::processEvents();
                return form.geometry().topLeft() == clientPlace;
            },
            10s);
    }

    static inline ApplicationOnSession<QApplication>* s_qt = nullptr;
    static inline XSession* s_session = nullptr;
};

} // namespace

TEST_F(CentringWithAManagerTest, AWindowIsCentredWithTheFrameItsManagerAnnouncesBeforeItShows)
{
    ASSERT_TRUE(s_session->isRunning());
    FakeFrameManager manager(s_session->display(), managersFrame, true);
    QWidget form;
    form.setFixedSize(formSize);
    CenterForm(form);
    EXPECT_EQ(form.geometry().topLeft(), centredWith(managersFrame));
    // Guards against passing when the frame changes nothing.
    ASSERT_NE(centredWith(managersFrame), centredWith(QMargins())) << "the frame makes no difference";

    form.show();
    // Once shown, the form must reach and keep the place centred by its frame.
    EXPECT_TRUE(becomes(form, centredWith(managersFrame)));
}

TEST_F(CentringWithAManagerTest, AWindowWhoseManagerKeepsSilentIsCentredAgainOnceFramed)
{
    ASSERT_TRUE(s_session->isRunning());
    FakeFrameManager manager(s_session->display(), managersFrame, false);
    QWidget form;
    form.setFixedSize(formSize);
    CenterForm(form);
    // With no answer to a request, only the client area can be centred.
    EXPECT_EQ(form.geometry().topLeft(), centredWith(QMargins())) << "no frame known yet";

    form.show();
    ASSERT_TRUE(becomes(form, centredWith(QMargins())));
    // The form's native window id is its X window. Setting extents on it is the only sign of a
    // frame the form gets.
    manager.frame(static_cast<xcb_window_t>(form.winId()));
    EXPECT_TRUE(becomes(form, centredWith(managersFrame))) << "not centred again with its frame";
}

TEST_F(CentringWithAManagerTest, WithoutAManagerTheWindowIsCentredAsItIs)
{
    // No FakeFrameManager here. Earlier tests' destructors deleted the root's properties, so none
    // appears to run.
    ASSERT_TRUE(s_session->isRunning());
    QWidget form;
    form.setFixedSize(formSize);
    CenterForm(form);
    form.show();
    EXPECT_TRUE(becomes(form, centredWith(QMargins())));
}

} // namespace aphorel
