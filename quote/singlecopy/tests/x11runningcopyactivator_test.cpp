/*
 * Checks which window X11RunningCopyActivator raises, focuses and moves, on a private X server
 * with no window manager that the suite starts once through ApplicationOnSession. Each test opens
 * its own xcb connection and makes mapped top-level windows, setting title, WM_CLASS, client
 * machine, pid and transient-for so they claim to be the running copy's, or fall short in exactly
 * one claim. The pid points at a live process whose program name either matches this test binary's
 * or does not. After bringToFront with the main title, the test reads stacking order, focus and
 * position back over the same connection.
 */
#include "x11runningcopyactivator.h"

#include "applicationonsession.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace aphorel {

using namespace std::chrono_literals;

// Which window a second start brings forward, on a bare X server: windows made here claim to
// be the running copy's in title, class and process, one claim at a time falling short.

namespace {

// The title every test passes to bringToFront; a window carrying exactly this title is the
// candidate main window.
const QString mainTitle = QStringLiteral("Running Copy Main");

class X11RunningCopyActivatorTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // WindowManager::None means nothing reparents or restacks the windows, so the root's child
        // order and the focus read later are what the activator left.
        s_qt = new ApplicationOnSession<QGuiApplication>(
            "quote_platform_activator_test",
            XSession::Options { .monitors = {}, .windowManager = WindowManager::None });
        s_session = &s_qt->session();
        // Set once for the suite, so the program's name is aphorel, which ourClass carries as both
        // instance and class.
        QCoreApplication::setApplicationName(QStringLiteral("aphorel"));
    }
    static void TearDownTestSuite()
    {
        // Deleting the application also ends the session, so s_session is cleared with it rather
        // than left dangling.
        delete s_qt;
        s_qt = nullptr;
        s_session = nullptr;
    }

    void SetUp() override
    {
        // The session starts in SetUpTestSuite, so its display already exists when each test
        // connects here.
        m_connection = xcb_connect(s_session->display().toLocal8Bit().constData(), nullptr);
        // The first screen's root is the parent of every window made, and the tree whose children
        // give the stacking order.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    void TearDown() override
    {
        // Both helper processes are ended before disconnecting; the 5000 ms wait reaps them so
        // none outlives the test.
        for (QProcess* process : { &m_sameProgram, &m_otherProgram }) {
            process->kill();
            process->waitForFinished(5000);
        }
        xcb_disconnect(m_connection);
    }

    xcb_atom_t atom(const char* name)
    {
        // A synchronous round trip; with only_if_exists 0 the server creates the atom if it is not
        // yet known.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply->atom;
        std::free(reply);
        return value;
    }

    // A process whose program has this one's name (a copy of sleep under it), as the running copy
    // would be; and one of another program.
    std::uint32_t startSameProgram()
    {
        // Takes the last path part of the test binary's real path, so the copy in the temporary
        // folder runs under this binary's name; for /build/tests/foo_test it is <folder>/foo_test.
        const QString copy = m_folder.filePath(
            QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section('/', -1));
        QFile::copy(QStringLiteral("/bin/sleep"), copy);
        m_sameProgram.start(copy, { QStringLiteral("60") });
        m_sameProgram.waitForStarted(5000);
        return static_cast<std::uint32_t>(m_sameProgram.processId());
    }
    std::uint32_t startOtherProgram()
    {
        m_otherProgram.start(QStringLiteral("/bin/sleep"), { QStringLiteral("60") });
        m_otherProgram.waitForStarted(5000);
        return static_cast<std::uint32_t>(m_otherProgram.processId());
    }

    struct Claims {
        QByteArray title;
        QByteArray wmClass; // instance, zero byte, class, zero byte
        // Zero leaves _NET_WM_PID unset, as the NoProcess case needs.
        std::uint32_t pid = 0;
        // XCB_WINDOW_NONE leaves WM_TRANSIENT_FOR unset; otherwise the window is marked as
        // standing over that one.
        xcb_window_t transientFor = XCB_WINDOW_NONE;
    };
    // A mapped top-level window with the properties given; it goes on top of the others.
    xcb_window_t makeWindow(const Claims& claims)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        // Every window starts at 10,10 with a 100 by 80 client area and no border; the placement
        // test expects exactly these numbers.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 10, 10, 100, 80, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(claims.title.size()), claims.title.constData());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(claims.wmClass.size()), claims.wmClass.constData());
        // Every window names this machine as its client, so between cases only title, class and
        // pid differ.
        const QByteArray host = QSysInfo::machineHostName().toLocal8Bit();
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(host.size()), host.constData());
        if (claims.pid != 0)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                                1, &claims.pid);
        if (claims.transientFor != XCB_WINDOW_NONE)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                                32, 1, &claims.transientFor);
        // Properties are set before mapping, and with no window manager each newly mapped window
        // goes on top of its siblings.
        xcb_map_window(m_connection, window);
        sync();
        return window;
    }
    // A round trip: its reply arrives only after the server has handled every earlier request, so
    // the reads that follow see their effects.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    // Positions in the root's stacking order, bottom first.
    int stackingLevel(xcb_window_t window)
    {
        // The root's children come back bottom first, so a larger index means higher; a window
        // that is not a child gives -1.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root),
                                                            nullptr);
        const xcb_window_t* children = xcb_query_tree_children(tree);
        int level = -1;
        for (int index = 0; index < xcb_query_tree_children_length(tree); ++index) {
            if (children[index] == window)
                level = index;
        }
        std::free(tree);
        return level;
    }
    xcb_window_t focus()
    {
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection),
                                                                       nullptr);
        const xcb_window_t focused = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return focused;
    }
    QPoint placeOf(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(m_connection,
                                                                    xcb_get_geometry(m_connection, window), nullptr);
        // Coordinates are relative to the parent, here the root; a failed reply gives 0,0.
        const QPoint place = geometry ? QPoint(geometry->x, geometry->y) : QPoint();
        std::free(geometry);
        return place;
    }
    // Another program's window over everything made so far.
    xcb_window_t cover() { return makeWindow({ "cover", QByteArray("cover\0Cover\0", 12), startOtherProgram() }); }

    // Shared by all tests of the suite and by StrangerWindowTest, which derives from this fixture.
    static inline ApplicationOnSession<QGuiApplication>* s_qt = nullptr;
    static inline XSession* s_session = nullptr;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    QTemporaryDir m_folder;
    QProcess m_sameProgram;
    QProcess m_otherProgram;
};

// Instance aphorel and class aphorel, each ended by a zero byte: 7 + 1 + 7 + 1 = 16 bytes.
const QByteArray ourClass("aphorel\0aphorel\0", 16);

} // namespace

TEST_F(X11RunningCopyActivatorTest, RaisesAndFocusesTheRunningCopysWindow)
{
    ASSERT_TRUE(s_session->isRunning());
    const xcb_window_t main = makeWindow({ mainTitle.toLatin1(), ourClass, startSameProgram() });
    const xcb_window_t other = cover();
    // Guards the premise: before the call the cover is above the main window.
    ASSERT_LT(stackingLevel(main), stackingLevel(other));

    X11RunningCopyActivator().bringToFront(mainTitle);
    sync();
    EXPECT_GT(stackingLevel(main), stackingLevel(other));
    EXPECT_EQ(focus(), main);
}

TEST_F(X11RunningCopyActivatorTest, AModalWindowOverTheMainWindowEndsOnTop)
{
    ASSERT_TRUE(s_session->isRunning());
    const std::uint32_t pid = startSameProgram();
    const xcb_window_t main = makeWindow({ mainTitle.toLatin1(), ourClass, pid });
    // A chain of transients: About stands over the main window and Easter Egg over About.
    const xcb_window_t about = makeWindow({ "About", ourClass, pid, main });
    const xcb_window_t easterEgg = makeWindow({ "Easter Egg", ourClass, pid, about });
    const xcb_window_t other = cover();

    X11RunningCopyActivator().bringToFront(mainTitle);
    sync();
    EXPECT_GT(stackingLevel(main), stackingLevel(other));
    EXPECT_GT(stackingLevel(about), stackingLevel(main));
    EXPECT_GT(stackingLevel(easterEgg), stackingLevel(about));
    // Focus goes to the topmost window of the chain, not to the window whose title was asked for.
    EXPECT_EQ(focus(), easterEgg);
}

// Each of the running copy's windows goes to the placement with its client area and the frame
// its manager announced, in the server's pixels, and the monitors; those it places are moved.
TEST_F(X11RunningCopyActivatorTest, MovesTheWindowsThePlacementPlaces)
{
    ASSERT_TRUE(s_session->isRunning());
    const std::uint32_t pid = startSameProgram();
    const xcb_window_t main = makeWindow({ mainTitle.toLatin1(), ourClass, pid });
    // Beyond the single 1024 by 768 monitor the session shows.
    const std::uint32_t gone[] = { 1500, 900 }; // where no monitor shows it
    xcb_configure_window(m_connection, main, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, gone);
    // _NET_FRAME_EXTENTS order is left, right, top, bottom, while QMargins takes left, top, right,
    // bottom, hence QMargins(4, 30, 5, 6) below.
    const std::uint32_t extents[] = { 4, 5, 30, 6 }; // left, right, top, bottom
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, main, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                        extents);
    const xcb_window_t about = makeWindow({ "About", ourClass, pid, main });

    struct Asked {
        QRect clientArea;
        QMargins frame;
        QList<QRect> monitors;
    };
    std::vector<Asked> asked;
    // The placement moves only a window whose client area starts past x 1000, here the main window
    // at 1500; for About it returns nothing, which leaves that window where it is.
    X11RunningCopyActivator activator(
        [&](const QRect& clientArea, const QMargins& frame, const QList<QRect>& monitors) -> std::optional<QPoint> {
            asked.push_back({ clientArea, frame, monitors });
            if (clientArea.x() > 1000)
                return QPoint(200, 150);
            return std::nullopt;
        });
    activator.bringToFront(mainTitle);
    sync();

    ASSERT_EQ(asked.size(), 2U) << "the main window and the About window over it";
    EXPECT_EQ(asked[0].clientArea, QRect(1500, 900, 100, 80));
    EXPECT_EQ(asked[0].frame, QMargins(4, 30, 5, 6));
    EXPECT_EQ(asked[0].monitors, QList<QRect> { QRect(0, 0, 1024, 768) });
    // About has no frame extents, so its frame is empty margins and its client area is the default
    // 10,10,100,80.
    EXPECT_EQ(asked[1].clientArea, QRect(10, 10, 100, 80));
    EXPECT_EQ(asked[1].frame, QMargins());
    // The point the placement returned becomes the window's position.
    EXPECT_EQ(placeOf(main), QPoint(200, 150));
    EXPECT_EQ(placeOf(about), QPoint(10, 10));
    EXPECT_EQ(focus(), about);
}

// Each row spoils one claim of a window that is otherwise the running copy's main window.
struct StrangerCase {
    const char* name;
    bool sameTitle;
    bool sameClass;
    enum class Process { SameProgram, OtherProgram, None } process;
};

void PrintTo(const StrangerCase& row, std::ostream* out)
{
    *out << row.name;
}

class StrangerWindowTest : public X11RunningCopyActivatorTest, public testing::WithParamInterface<StrangerCase> { };

TEST_P(StrangerWindowTest, IsLeftWhereItIs)
{
    ASSERT_TRUE(s_session->isRunning());
    const StrangerCase& row = GetParam();
    std::uint32_t pid = 0;
    switch (row.process) {
    case StrangerCase::Process::SameProgram:
        pid = startSameProgram();
        break;
    case StrangerCase::Process::OtherProgram:
        pid = startOtherProgram();
        break;
    case StrangerCase::Process::None:
        break;
    }
    // "Running Copy" is only a prefix of the main title; the other class keeps the aphorel
    // instance but names the class Xmessage, 7 + 1 + 8 + 1 = 17 bytes.
    const xcb_window_t stranger = makeWindow({ row.sameTitle ? mainTitle.toLatin1() : QByteArray("Running Copy"),
                                               row.sameClass ? ourClass : QByteArray("aphorel\0Xmessage\0", 17), pid });
    const xcb_window_t other = cover();

    X11RunningCopyActivator().bringToFront(mainTitle);
    sync();
    // The stranger stays under the cover and does not get the focus.
    EXPECT_LT(stackingLevel(stranger), stackingLevel(other));
    EXPECT_NE(focus(), stranger);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, StrangerWindowTest,
    testing::Values(StrangerCase { "AnotherTitle", false, true, StrangerCase::Process::SameProgram },
                    StrangerCase { "AnotherClass", true, false, StrangerCase::Process::SameProgram },
                    StrangerCase { "AnotherProgramsProcess", true, true, StrangerCase::Process::OtherProgram },
                    StrangerCase { "NoProcess", true, true, StrangerCase::Process::None }),
    [](const testing::TestParamInfo<StrangerCase>& row) { return std::string(row.param.name); });

} // namespace aphorel
