/*
 * Checks the XSession harness itself against the real X tools. It covers a private display, the
 * pointer and screenshots, separate displays for separate sessions, and window search by whole
 * title. It also checks the configured monitors, frames, focus and stacking under whatever manager
 * the environment picks, and TopLevelMoves' record of a window's map and move.
 */
#include "xsession.h"

#include <gtest/gtest.h>

// The harness itself: if these fail, every window test would fail for the wrong reason.
TEST(XSession, ServesAPrivateDisplayWithPointerAndScreenshot)
{
    XSession session;
    ASSERT_TRUE(session.isRunning());
    // Xvfb reports only a number, which the session prefixes with ':'.
    EXPECT_TRUE(session.display().startsWith(QLatin1Char(':')));

    session.movePointer(321, 123);
    EXPECT_EQ(session.pointer(), QPoint(321, 123));

    const QImage screen = session.screenshot();
    ASSERT_FALSE(screen.isNull());
    // The screenshot covers the whole screen, the union of the monitors: two side-by-side 1024x768
    // monitors give 2048x768.
    QRect whole;
    for (const QRect& monitor : session.monitors())
        whole |= monitor;
    EXPECT_EQ(screen.size(), whole.size());
}

TEST(XSession, TwoSessionsGetDifferentDisplays)
{
    XSession first;
    XSession second;
    ASSERT_TRUE(first.isRunning());
    ASSERT_TRUE(second.isRunning());
    // Each Xvfb picks its own free display, so two sessions at once never share one.
    EXPECT_NE(first.display(), second.display());
}

TEST(XSession, FindsAWindowByItsWholeTitleOnly)
{
    XSession session;
    ASSERT_TRUE(session.isRunning());
    session.start(QStringLiteral("xmessage"),
                  { QStringLiteral("-title"), QStringLiteral("harness probe"), QStringLiteral("hello") });
    const QString window = session.waitForWindow(QStringLiteral("harness probe"));
    ASSERT_FALSE(window.isEmpty());
    // The title is matched whole, so "harness" alone finds nothing even though "harness probe"
    // begins with it.
    EXPECT_TRUE(session.findWindows(QStringLiteral("harness")).isEmpty());
    EXPECT_GT(session.geometry(window).width(), 0);
}

// Whatever desktop the session runs (see add_window_tests), a window lands where the
// monitors are, a framed window's frame encloses it, and the harness sees which is active.
TEST(XSession, ShowsItsDesktopAsConfigured)
{
    XSession session;
    ASSERT_TRUE(session.isRunning());
    const std::vector<QRect> monitors = session.monitors();
    ASSERT_FALSE(monitors.empty());
    const QString listed = session.tool(QStringLiteral("xrandr"), { QStringLiteral("--listmonitors") }).output;
    // xrandr --listmonitors opens with "Monitors: N", which must match the count the session
    // keeps.
    EXPECT_TRUE(listed.startsWith(QStringLiteral("Monitors: %1").arg(monitors.size()))) << listed.toStdString();

    session.start(QStringLiteral("xmessage"),
                  { QStringLiteral("-title"), QStringLiteral("harness probe"), QStringLiteral("hello") });
    const QString window = session.waitForWindow(QStringLiteral("harness probe"));
    ASSERT_FALSE(window.isEmpty());
    const QRect client = session.geometry(window);
    const QRect frame = session.frameGeometry(window);
    EXPECT_TRUE(frame.contains(client));
    // Without a manager nothing frames the window and _NET_FRAME_EXTENTS is absent, so frame and
    // client coincide.
    if (session.windowManager() == WindowManager::None) {
        EXPECT_EQ(frame, client);
    } else {
        EXPECT_GT(frame.height(), client.height()) << "a managed window gets a title bar";
        EXPECT_TRUE(waitUntil([&] { return session.activeWindow() == window; }, std::chrono::seconds(5)))
            << "a new window takes the focus";
    }
    session.start(QStringLiteral("xmessage"),
                  { QStringLiteral("-title"), QStringLiteral("second probe"), QStringLiteral("hello") });
    const QString second = session.waitForWindow(QStringLiteral("second probe"));
    ASSERT_FALSE(second.isEmpty());
    // Stacking levels count up from the bottom, so the window on top has the highest.
    EXPECT_TRUE(waitUntil([&] { return session.stackingLevel(second) > session.stackingLevel(window); },
                          std::chrono::seconds(5)))
        << "the newer window is on top";
    EXPECT_GE(session.stackingLevel(window), 0);
    session.activate(window);
    EXPECT_TRUE(waitUntil([&] { return session.stackingLevel(window) > session.stackingLevel(second); },
                          std::chrono::seconds(5)))
        << "an activated window goes on top";
}

TEST(XSession, TopLevelMovesSeesAWindowMapAndMove)
{
    XSession session;
    ASSERT_TRUE(session.isRunning());
    TopLevelMoves moves(session);
    session.start(QStringLiteral("xmessage"),
                  { QStringLiteral("-title"), QStringLiteral("moving probe"), QStringLiteral("hello") });
    const QString window = session.waitForWindow(QStringLiteral("moving probe"));
    ASSERT_FALSE(window.isEmpty());
    std::vector<QPoint> places;
    // Polls until the map has been seen; the first place recorded is where the window was mapped.
    ASSERT_TRUE(waitUntil([&] { return !(places = moves.placesSinceMapped(window)).empty(); }, std::chrono::seconds(5)))
        << "the map was not seen";
    const QPoint shown = places.front();
    EXPECT_EQ(places.size(), 1U) << "a window that nobody moved stays where it was mapped";

    const QPoint client = session.geometry(window).topLeft();
    // Moves the client by (100, 50) from where it is now.
    session.tool(
        QStringLiteral("xdotool"),
        { QStringLiteral("windowmove"), window, QString::number(client.x() + 100), QString::number(client.y() + 50) });
    EXPECT_TRUE(
        waitUntil([&] { return (places = moves.placesSinceMapped(window)).size() >= 2; }, std::chrono::seconds(5)))
        << "the move was not seen";
    // A window manager moves the frame so that the window lands where asked: as far as it did.
    QPoint moved;
    EXPECT_TRUE(waitUntil([&] { return (moved = session.geometry(window).topLeft() - client) != QPoint(); },
                          std::chrono::seconds(5)));
    // The watched place is the top-level's, which is the frame under a manager. Its change must
    // therefore equal the client's real change, not the move asked for.
    EXPECT_EQ(moves.placesSinceMapped(window).back() - shown, moved);
}
