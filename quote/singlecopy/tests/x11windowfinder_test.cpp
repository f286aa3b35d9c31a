/*
 * Tests X11WindowFinder against a live X session. Each test puts windows on that session, either
 * xmessage windows through the session or a window made over a raw xcb connection, then asks a
 * fresh finder for titles. All tests share one application object and the session it runs on, so
 * windows and root properties set in one test can still be there in the next. setClientList
 * changes the root's _NET_CLIENT_LIST and waits for the server to apply it before a finder looks.
 */
#include "x11windowfinder.h"

#include "applicationonsession.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstring>
#include <memory>

namespace aphorel {

using namespace std::chrono_literals;

namespace {

// The tests build longer titles around this one to show that only the whole title matches.
const QString toolbarTitle = QStringLiteral("Microsoft Office Shortcut Bar");

// One X server and one Qt connection to it for the whole suite: a process gets one
// QGuiApplication.
class X11WindowFinderTest : public testing::Test {
protected:
    // Runs once before the first test; s_session points into s_qt, so it is valid only while s_qt
    // lives.
    static void SetUpTestSuite()
    {
        s_qt = new ApplicationOnSession<QGuiApplication>("quote_platform_x11_test");
        s_session = &s_qt->session();
    }
    static void TearDownTestSuite()
    {
        // s_session is cleared along with s_qt because it points into the deleted object.
        delete s_qt;
        s_qt = nullptr;
        s_session = nullptr;
    }

    // Shows a window with the title and waits until it is mapped; its id, or empty.
    QString showWindow(const QString& title)
    {
        s_session->start("xmessage", { "-title", title, "hello" });
        // waitForWindow takes a pattern, so the title is escaped and any special characters in it
        // are matched literally; after 20 seconds without the window, the result is empty.
        return s_session->waitForWindow(QRegularExpression::escape(title), 20s);
    }

    // An empty list deletes the property, so finders fall back to the root window's children
    // again.
    static void setClientList(const std::vector<xcb_window_t>& windows)
    {
        xcb_connection_t* connection = xcb_connect(s_session->display().toLocal8Bit().constData(), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const char name[] = "_NET_CLIENT_LIST";
        // sizeof name - 1 leaves out the terminating zero; only_if_exists 0 creates the atom when
        // the server lacks it.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (windows.empty())
            xcb_delete_property(connection, root, atom->atom);
        else
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32,
                                static_cast<uint32_t>(windows.size()), windows.data());
        // The connection must not close before the server has the change, or the next finder could
        // read the old list.
        xcb_aux_sync_free(connection, atom);
    }

    // The input-focus reply comes only after the server has handled every earlier request on this
    // connection, so the property change is in place before the disconnect.
    static void xcb_aux_sync_free(xcb_connection_t* connection, xcb_intern_atom_reply_t* atom)
    {
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        free(atom);
        xcb_disconnect(connection);
    }

    static inline ApplicationOnSession<QGuiApplication>* s_qt = nullptr;
    static inline XSession* s_session = nullptr;
};

} // namespace

TEST_F(X11WindowFinderTest, FindsOnlyTheWholeTitleInAnyLetterCase)
{
    ASSERT_TRUE(s_session->isRunning());
    const X11WindowFinder finder;
    // Checked before any window with the title is shown.
    EXPECT_FALSE(finder.hasTopLevelWindow(toolbarTitle));

    // Neither title matches, because each only contains the words rather than being the whole
    // title.
    ASSERT_FALSE(showWindow(toolbarTitle + " Helper").isEmpty());
    ASSERT_FALSE(showWindow("The " + toolbarTitle).isEmpty());
    EXPECT_FALSE(finder.hasTopLevelWindow(toolbarTitle)) << "a title that only contains the words";

    // Differs from toolbarTitle only in letter case, so it matches; a prefix of the title still
    // does not.
    ASSERT_FALSE(showWindow("MICROSOFT office shortcut BAR").isEmpty());
    EXPECT_TRUE(finder.hasTopLevelWindow(toolbarTitle));
    EXPECT_FALSE(finder.hasTopLevelWindow("Microsoft Office"));
}

TEST_F(X11WindowFinderTest, PrefersTheWindowManagersClientList)
{
    const QString id = showWindow("Listed Window");
    ASSERT_FALSE(id.isEmpty());
    const X11WindowFinder finder;
    EXPECT_TRUE(finder.hasTopLevelWindow("listed window"));

    // A window manager that keeps the list keeps the real clients in it, not the root's
    // children (its frames). A list without the window hides it.
    setClientList({ xcb_window_t(1) });
    EXPECT_FALSE(finder.hasTopLevelWindow("listed window"));
    setClientList({ xcb_window_t(1), static_cast<xcb_window_t>(id.toULong()) });
    EXPECT_TRUE(finder.hasTopLevelWindow("listed window"));
    // Deleting the list keeps it from hiding windows in later tests.
    setClientList({});
}

TEST_F(X11WindowFinderTest, ReadsUtf8TitlesBeforeTheLegacyName)
{
    // A modern client names itself in _NET_WM_NAME and may leave an ASCII stand-in in WM_NAME.
    xcb_connection_t* connection = xcb_connect(s_session->display().toLocal8Bit().constData(), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // The window is made on this test's own connection and lives only while that connection is
    // open, through the checks below.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply->atom;
        free(reply);
        return value;
    };
    const QByteArray utf8Title = QStringLiteral("Zitat für März").toUtf8();
    // Format 8 takes a byte count, so the length is the UTF-8 size, which is longer than the
    // character count because ü and ä take two bytes each.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        static_cast<uint32_t>(utf8Title.size()), utf8Title.constData());
    const char legacyTitle[] = "Zitat fuer Maerz";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof legacyTitle - 1, legacyTitle);
    xcb_map_window(connection, window);
    // A round trip, so the properties are set and the window is mapped before the finder looks.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const X11WindowFinder finder;
    EXPECT_TRUE(finder.hasTopLevelWindow(QStringLiteral("zitat FÜR märz")));
    // The legacy ASCII title is not found, so the finder used _NET_WM_NAME and ignored WM_NAME.
    EXPECT_FALSE(finder.hasTopLevelWindow(QStringLiteral("Zitat fuer Maerz")));
    xcb_disconnect(connection);
}

} // namespace aphorel
