#include "clicktarget.h"
#include "deafwindowmanager.h"
#include "directdisplay.h"
#include "eyegeometry.h"
#include "outlineregion.h"
#include "runningeyes.h"
#include "samecolours.h"
#include "settledstrip.h"
#include "xsession.h"

#include <gtest/gtest.h>

namespace glowerbox {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// The eyes on a bare X server: what they show does not depend on a window manager or the
// monitors. Placement, the menu, the move and stacking are in glowerbox_desktop_test.

namespace {

const QRgb rootColour = qRgb(0x12, 0x34, 0x56); // in no picture of the 16-colour palette

class GlowerboxWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        session.tool(QStringLiteral("xsetroot"), { QStringLiteral("-solid"), QStringLiteral("#123456") });
    }

    XSession session;
};

TEST_F(GlowerboxWindow, IsCutToTheHeadOutline)
{
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QRegion head = OutlineRegion(HeadShape);

    const std::vector<QRect> shape = session.shapeRectangles(eyes.window);
    ASSERT_EQ(shape.size(), 1u);
    EXPECT_EQ(shape.front(), head.boundingRect());

    int wrong = -1;
    waitUntil(
        [&] {
            wrong = pixelsDisagreeingWithShape(rgb(session.screenshot()), eyes.geometry.topLeft(), head, rootColour);
            return wrong == 0;
        },
        15s);
    EXPECT_EQ(wrong, 0);
}

TEST_F(GlowerboxWindow, EyesOnScreenFollowThePointer)
{
    const RunningEyes eyes = startEyes(session, { 100, 100 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();

    // A mouse moves the pointer and the server reports the motion; a warp (xdotool) moves it
    // without a word. Both, from rest and straight after each other, must be followed.
    enum class Mover { Mouse, Warp };
    struct Step {
        QPoint pointer;
        Mover mover;
    };
    // Far right on the centre row, far left and low, straight above, between the eyes.
    for (const auto& [pointer, mover] : { Step { { 900, 171 }, Mover::Warp }, Step { { 5, 700 }, Mover::Mouse },
                                          Step { { 199, 2 }, Mover::Mouse }, Step { { 200, 190 }, Mover::Warp },
                                          Step { { 900, 171 }, Mover::Mouse }, Step { { 5, 700 }, Mover::Warp } }) {
        if (mover == Mover::Mouse)
            session.movePointerLikeMouse(pointer.x(), pointer.y());
        else
            session.movePointer(pointer.x(), pointer.y());
        const QImage expected = settledStrip(pointer - corner);
        const QImage seen = waitForStrip(session, corner, expected);
        EXPECT_TRUE(sameColours(seen, expected))
            << (mover == Mover::Mouse ? "moved" : "warped") << " to " << pointer.x() << "," << pointer.y()
            << keepForInspection(seen, expected);
    }
}

// How long after `since` the strip on screen first equals `expected`; nothing if not by then.
std::optional<milliseconds> timeUntilStrip(const DirectDisplay& display, const QRect& strip, const QImage& expected,
                                           std::chrono::steady_clock::time_point since, milliseconds timeout)
{
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (sameColours(display.grab(strip), expected))
            return std::chrono::duration_cast<milliseconds>(now - since);
        if (now - since > timeout)
            return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

std::optional<milliseconds> timeUntilStrip(const DirectDisplay& display, const QRect& strip, const QImage& expected,
                                           milliseconds timeout)
{
    return timeUntilStrip(display, strip, expected, std::chrono::steady_clock::now(), timeout);
}

// While the pointer rests the program sleeps through its ticks and wakes for what changes the
// picture, looking at the pointer once a second. A resting pointer's first glance starts on the
// tracker's step 121, some 24 s after the start; the blink after it ends on step 138, and the eyes
// then look at the pointer until the next glance on step 145. Right then the pointer is warped,
// and once that is followed, moved like a mouse.
TEST_F(GlowerboxWindow, AfterALongRestFollowsAWarpWithinASecondAndAMouseOnTheNextTick)
{
    const DirectDisplay display(session.display());
    ASSERT_TRUE(display.isConnected());
    const RunningEyes eyes = startEyes(session, { 100, 100 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();
    const QRect strip = EyeGeometry::StripArea.translated(corner);

    ASSERT_TRUE(timeUntilStrip(display, strip, closedStrip(), 60s)) << "no blink";
    ASSERT_TRUE(timeUntilStrip(display, strip, settledStrip(QPoint(100, 100) - corner), 5s)) << "no end of the blink";

    const QPoint warped(900, 171);
    const auto warpedAt = std::chrono::steady_clock::now();
    display.warp(warped);
    const std::optional<milliseconds> warpFollowed = timeUntilStrip(display, strip, settledStrip(warped - corner),
                                                                    warpedAt, 5s);
    ASSERT_TRUE(warpFollowed) << "the warp was not followed";
    RecordProperty("warp_followed_ms", static_cast<int>(warpFollowed->count()));
    EXPECT_LE(warpFollowed->count(), 1200);

    const QPoint moved(5, 700);
    const auto movedAt = std::chrono::steady_clock::now();
    display.moveLikeMouse(moved);
    const std::optional<milliseconds> moveFollowed = timeUntilStrip(display, strip, settledStrip(moved - corner),
                                                                    movedAt, 5s);
    ASSERT_TRUE(moveFollowed) << "the move was not followed";
    RecordProperty("move_followed_ms", static_cast<int>(moveFollowed->count()));
    EXPECT_LE(moveFollowed->count(), 300);
}

TEST_F(GlowerboxWindow, TwoCopiesShowTwoMonsters)
{
    const RunningEyes first = startEyes(session, { 100, 100 });
    ASSERT_FALSE(first.window.isEmpty());
    session.movePointer(800, 600);
    session.start(QStringLiteral(GLOWERBOX_PATH));
    EXPECT_TRUE(waitUntil([&] { return session.findWindows(EyesTitle).size() == 2; }, 20s));
}

// "&Move" chosen with a click: the request names no button, since none is held any more, and a
// manager that does nothing with it leaves the move to the program, which moves the window
// with the pointer itself until the next click and then lets the pointer go.
TEST_F(GlowerboxWindow, MovesItselfWhereTheWindowManagerIgnoresTheMove)
{
    DeafWindowManager manager(session.display());
    ASSERT_TRUE(manager.isConnected());
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();
    const QPoint face(95, 100);

    rightClickAt(session, corner + face);
    const QString menu = waitForMenu(session, eyes);
    ASSERT_FALSE(menu.isEmpty());
    const std::vector<QPoint> items = menuItemCentres(session, menu, 4);
    ASSERT_EQ(items.size(), 4u);
    const QPoint moveItem = session.geometry(menu).topLeft() + items[1];
    session.movePointerLikeMouse(moveItem.x(), moveItem.y());
    session.click(1);

    const std::optional<DeafWindowManager::MoveRequest> request = manager.waitForMoveRequest(10s);
    ASSERT_TRUE(request.has_value()) << "the window manager was not asked";
    EXPECT_EQ(QPoint(request->x, request->y), moveItem);
    EXPECT_EQ(request->action, 8u) << "not _NET_WM_MOVERESIZE_MOVE";
    EXPECT_EQ(request->button, 0u) << "a button is named, though none is held";

    const QPoint step(120, 70);
    QPoint seen;
    EXPECT_TRUE(waitUntil(
        [&] {
            session.movePointerLikeMouse(moveItem.x() + step.x() - 1, moveItem.y() + step.y());
            session.movePointerLikeMouse(moveItem.x() + step.x(), moveItem.y() + step.y());
            return (seen = session.geometry(eyes.window).topLeft()) == corner + step;
        },
        10s))
        << "the window stays at " << seen.x() << "," << seen.y();
    session.click(1);
    session.movePointerLikeMouse(700, 600);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(session.geometry(eyes.window).topLeft(), corner + step) << "the click did not end the move";
    EXPECT_FALSE(somethingIsGrabbed(session.display()));
}

// "&Move" chosen from the menu opened with Shift+F10: the window manager is asked for a
// keyboard move; one that does nothing with it leaves the move to the program, whose arrow
// keys move the window a step at a time until Return.
TEST_F(GlowerboxWindow, MovesItselfByTheArrowsWhereTheWindowManagerIgnoresAKeyboardMove)
{
    DeafWindowManager manager(session.display());
    ASSERT_TRUE(manager.isConnected());
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();

    session.activate(eyes.window);
    ASSERT_TRUE(waitUntil([&] { return session.activeWindow() == eyes.window; }, 10s));
    session.key(QStringLiteral("shift+F10"));
    ASSERT_FALSE(waitForMenu(session, eyes).isEmpty());
    session.key(QStringLiteral("Down"));
    session.key(QStringLiteral("Return"));

    const std::optional<DeafWindowManager::MoveRequest> request = manager.waitForMoveRequest(10s);
    ASSERT_TRUE(request.has_value()) << "the window manager was not asked";
    EXPECT_EQ(request->action, 10u) << "not _NET_WM_MOVERESIZE_MOVE_KEYBOARD";
    EXPECT_EQ(request->button, 0u);

    // Once the program has given up waiting for the manager, each arrow is a step of 10 pixels.
    QPoint seen;
    EXPECT_TRUE(waitUntil(
        [&] {
            session.key(QStringLiteral("Right"));
            return (seen = session.geometry(eyes.window).topLeft()) != corner;
        },
        10s))
        << "the arrows do not move the window";
    const QPoint steppedFrom = seen;
    session.key(QStringLiteral("Right"));
    session.key(QStringLiteral("Down"));
    EXPECT_TRUE(waitUntil([&] { return session.geometry(eyes.window).topLeft() == steppedFrom + QPoint(10, 10); }, 10s))
        << "at " << session.geometry(eyes.window).x() << "," << session.geometry(eyes.window).y();
    session.key(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil([&] { return !somethingIsGrabbed(session.display()); }, 5s));
    session.key(QStringLiteral("Left"));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(session.geometry(eyes.window).topLeft(), steppedFrom + QPoint(10, 10)) << "Return did not end the move";
}

TEST(GlowerboxWithoutDisplay, EndsWithAMessageAndAFailureCode)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(GLOWERBOX_PATH));
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardError().contains("display"));
}

} // namespace

} // namespace glowerbox
