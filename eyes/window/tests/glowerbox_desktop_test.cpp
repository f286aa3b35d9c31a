#include "clicktarget.h"
#include "eyegeometry.h"
#include "outlineregion.h"
#include "runningeyes.h"
#include "samecolours.h"
#include "settledstrip.h"
#include "strutpanel.h"
#include "xsession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

namespace glowerbox {

using namespace std::chrono_literals;

// Names a layout in test output instead of dumping its bytes; beside MonitorLayout, where
// GoogleTest looks for it.
void PrintTo(const MonitorLayout& value, std::ostream* out)
{
    *out << value.name.toStdString();
}

// The eyes where the desktop has a say: placement on the monitors, the menu, the move and
// staying on top. These run on a bare X server and under openbox, and with ./test --desktops
// under xfwm4 and metacity and on several monitors, so every expectation comes from the
// session's own monitors and window manager.

namespace {

const QRgb rootColour = qRgb(0x12, 0x34, 0x56); // in no picture of the 16-colour palette
const QPoint face(95, 100); // inside the head outline, below the eyes

// The compositors xfwm4 and metacity run with here paint the desktop's background and a
// shadow around the shaped window themselves, so only on the others does the screen outside
// the shape show the root window's own colour.
bool showsTheRootColour(const XSession& session)
{
    switch (session.windowManager()) {
    case WindowManager::None:
    case WindowManager::Openbox:
        return true;
    case WindowManager::Xfwm4:
    case WindowManager::Metacity:
        return false;
    }
    return false;
}

class GlowerboxDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        session.tool(QStringLiteral("xsetroot"), { QStringLiteral("-solid"), QStringLiteral("#123456") });
    }

    XSession session;
};

struct Opening {
    const char* name;
    QPoint pointer;
    QPoint corner;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Opening& value, std::ostream* out)
{
    *out << value.name;
}

class GlowerboxOpening : public GlowerboxDesktop, public testing::WithParamInterface<Opening> { };

// Every layout's first monitor is at the origin and at least 1024 x 768, where the rule's
// own examples hold unchanged.
TEST_P(GlowerboxOpening, OpensAtThePointerWithItsFixedSize)
{
    ASSERT_TRUE(session.monitors().front().contains(QRect(0, 0, 1024, 768)));
    const RunningEyes eyes = startEyes(session, GetParam().pointer);
    ASSERT_FALSE(eyes.window.isEmpty());
    EXPECT_EQ(eyes.geometry, QRect(GetParam().corner, QSize(191, 219)));
    EXPECT_EQ(session.frameGeometry(eyes.window), eyes.geometry) << "the eyes got a frame";
}

INSTANTIATE_TEST_SUITE_P(Pointers, GlowerboxOpening,
                         testing::Values(Opening { "bottom_right_corner_on_the_pointer", { 600, 500 }, { 409, 281 } },
                                         Opening { "top_left_corner_on_the_thresholds", { 540, 400 }, { 540, 400 } }),
                         [](const testing::TestParamInfo<Opening>& row) { return std::string(row.param.name); });

std::string describe(QPoint point)
{
    return std::to_string(point.x()) + "," + std::to_string(point.y());
}

std::string describe(const QRect& rectangle)
{
    return std::to_string(rectangle.width()) + "x" + std::to_string(rectangle.height()) + "+"
        + describe(rectangle.topLeft());
}

// Moves the pointer to `pointer` as a hand would, stirring it there until the window has come to
// `corner`: a manager that takes hold of the pointer only after the first motion moves the
// window on the next.
bool dragWindowTo(const XSession& session, const RunningEyes& eyes, QPoint pointer, QPoint corner)
{
    return waitUntil(
        [&] {
            session.movePointerLikeMouse(pointer.x() - 1, pointer.y());
            session.movePointerLikeMouse(pointer.x(), pointer.y());
            return waitUntil([&] { return session.geometry(eyes.window).topLeft() == corner; }, 500ms);
        },
        10s);
}

// One pixel inside each corner and the middle of each edge.
std::vector<QPoint> nearEdgesAndCorners(const QRect& monitor)
{
    const int left = monitor.left() + 1;
    const int right = monitor.right() - 1;
    const int top = monitor.top() + 1;
    const int bottom = monitor.bottom() - 1;
    const QPoint centre = monitor.center();
    return { { left, top },     { centre.x(), top },    { right, top },   { right, centre.y() },
             { right, bottom }, { centre.x(), bottom }, { left, bottom }, { left, centre.y() } };
}

std::vector<MonitorLayout> everyLayout()
{
    std::vector<MonitorLayout> layouts { { QStringLiteral("one-monitor"), QSize(1024, 768), {} } };
    for (const MonitorLayout& layout : XSession::monitorLayouts())
        layouts.push_back(layout);
    return layouts;
}

class GlowerboxPlacement : public testing::TestWithParam<MonitorLayout> { };

// Each case builds a screen of its layout under the window manager of this run.
TEST_P(GlowerboxPlacement, OpensWhollyOnThePointersMonitorNearEachEdgeAndCorner)
{
    if (!qEnvironmentVariableIsEmpty("XSESSION_MONITORS"))
        GTEST_SKIP() << "every layout is tried in this window manager's run without XSESSION_MONITORS";
    XSession session(XSession::optionsFor(GetParam()));
    ASSERT_TRUE(session.isRunning());
    const std::vector<QRect> monitors = session.monitors();
    if (session.windowManager() == WindowManager::Xfwm4 && monitors.size() > 1)
        GTEST_SKIP() << "xfwm4 learns the monitors from GTK, which leaves out monitors without an output, as "
                        "those cut out of one Xvfb screen are, and keeps every window on the first";

    for (const QRect& monitor : monitors) {
        for (const QPoint pointer : nearEdgesAndCorners(monitor)) {
            RunningEyes eyes = startEyes(session, pointer);
            ASSERT_FALSE(eyes.window.isEmpty()) << "pointer " << describe(pointer);
            const QRect window = session.frameGeometry(eyes.window);
            EXPECT_TRUE(monitor.contains(window)) << "pointer " << describe(pointer) << ": window " << describe(window)
                                                  << " not wholly on monitor " << describe(monitor);
            // A corner on the pointer; the bottom and right edges end one pixel short of it.
            EXPECT_TRUE(window.adjusted(0, 0, 1, 1).contains(pointer))
                << "pointer " << describe(pointer) << ": window " << describe(window) << " away from it";
            stopEyes(eyes);
        }
    }

    // The screen's corners that no monitor shows: the window opens wholly on a monitor.
    QRect screen;
    for (const QRect& monitor : monitors)
        screen = screen.united(monitor);
    for (const QPoint pointer : { screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight() }) {
        if (std::any_of(monitors.begin(), monitors.end(),
                        [&](const QRect& monitor) { return monitor.contains(pointer); }))
            continue;
        RunningEyes eyes = startEyes(session, pointer);
        ASSERT_FALSE(eyes.window.isEmpty()) << "pointer " << describe(pointer);
        const QRect window = session.frameGeometry(eyes.window);
        EXPECT_TRUE(std::any_of(monitors.begin(), monitors.end(),
                                [&](const QRect& monitor) { return monitor.contains(window); }))
            << "pointer " << describe(pointer) << " where no monitor shows: window " << describe(window);
        stopEyes(eyes);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GlowerboxPlacement, testing::ValuesIn(everyLayout()),
                         [](const testing::TestParamInfo<MonitorLayout>& row) {
                             return QString(row.param.name).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

std::string describe(const std::vector<QRect>& monitors)
{
    std::string text;
    for (const QRect& monitor : monitors)
        text += " " + describe(monitor);
    return text;
}

// Opened beside a panel, with the pointer over it, the eyes keep off it as windows the manager
// places do.
TEST_F(GlowerboxDesktop, OpensClearOfAPanel)
{
    if (session.windowManager() == WindowManager::None)
        GTEST_SKIP() << "without a window manager nothing keeps windows off a panel";
    const QRect monitor = session.monitors().front();
    QRect screen;
    for (const QRect& each : session.monitors())
        screen = screen.united(each);
    const auto workArea = [&] {
        return session.tool(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA") })
            .output;
    };
    const QString before = workArea();
    StrutPanel panel(session.display(), screen.size(), monitor.left(), monitor.width(), 40);
    ASSERT_TRUE(waitUntil([&] { return workArea() != before; }, 10s))
        << "the window manager took no notice of the panel";

    for (const QPoint pointer :
         { QPoint(monitor.left() + 10, monitor.bottom() - 10), QPoint(monitor.right() - 10, monitor.bottom() - 50) }) {
        RunningEyes eyes = startEyes(session, pointer);
        ASSERT_FALSE(eyes.window.isEmpty());
        const QRect window = session.frameGeometry(eyes.window);
        EXPECT_FALSE(window.intersects(panel.area()))
            << "pointer " << describe(pointer) << ": window " << describe(window) << " over the panel "
            << describe(panel.area());
        EXPECT_TRUE(monitor.contains(window)) << "pointer " << describe(pointer) << ": window " << describe(window);
        stopEyes(eyes);
    }
}

// The monitors change under the running eyes: they come back wholly onto what is left, since
// without a title bar they could not be fetched from where no monitor shows them. Each case
// makes the screen it changes, under the window manager of this run.
class GlowerboxMonitorChange : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty("XSESSION_MONITORS"))
            GTEST_SKIP() << "each case makes its own screen, in this window manager's run without XSESSION_MONITORS";
    }

    // Where the eyes end up once they have stayed put for a second, on a monitor of the session.
    static std::optional<QRect> settledOnAMonitor(const XSession& session, const RunningEyes& eyes)
    {
        std::optional<QRect> settled;
        waitUntil(
            [&] {
                const QRect window = session.frameGeometry(eyes.window);
                const std::vector<QRect> monitors = session.monitors();
                if (std::none_of(monitors.begin(), monitors.end(),
                                 [&](const QRect& monitor) { return monitor.contains(window); }))
                    return false;
                std::this_thread::sleep_for(1s);
                if (session.frameGeometry(eyes.window) != window)
                    return false;
                settled = window;
                return true;
            },
            15s);
        return settled;
    }
};

TEST_F(GlowerboxMonitorChange, ComeBackWhenTheirMonitorIsRemoved)
{
    XSession session(XSession::optionsFor(XSession::monitorLayouts().front())); // side by side
    ASSERT_TRUE(session.isRunning());
    if (session.windowManager() == WindowManager::Xfwm4)
        GTEST_SKIP() << "xfwm4 does not know monitors cut out of one Xvfb screen and keeps windows off them";
    const QRect left = session.monitors()[0];
    const QRect right = session.monitors()[1];
    const RunningEyes eyes = startEyes(session, right.center());
    ASSERT_FALSE(eyes.window.isEmpty());
    ASSERT_TRUE(right.contains(session.frameGeometry(eyes.window)));

    ASSERT_TRUE(session.removeMonitor(1));
    const std::optional<QRect> settled = settledOnAMonitor(session, eyes);
    EXPECT_TRUE(settled.has_value()) << "left at " << describe(session.frameGeometry(eyes.window)) << ", monitors"
                                     << describe(session.monitors());
    // On the left monitor's edge nearest to where they were, at the same height.
    EXPECT_EQ(settled.value_or(QRect()).topLeft(), QPoint(left.right() + 1 - 191, eyes.geometry.y()));

    rightClickAt(session, session.geometry(eyes.window).topLeft() + face);
    EXPECT_FALSE(waitForMenu(session, eyes).isEmpty()) << "no menu where they came back";
}

TEST_F(GlowerboxMonitorChange, ComeBackWhenTheScreenShrinks)
{
    XSession session(XSession::Options { .width = 1024, .height = 768, .monitors = {} });
    ASSERT_TRUE(session.isRunning());
    const RunningEyes eyes = startEyes(session, { 1000, 700 });
    ASSERT_FALSE(eyes.window.isEmpty());
    ASSERT_EQ(eyes.geometry.topLeft(), QPoint(809, 481));

    ASSERT_TRUE(session.resizeScreen({ 800, 600 }));
    const std::optional<QRect> settled = settledOnAMonitor(session, eyes);
    EXPECT_TRUE(settled.has_value()) << "left at " << describe(session.frameGeometry(eyes.window));
    EXPECT_EQ(settled.value_or(QRect()).topLeft(), QPoint(800 - 191, 600 - 219));
}

// A panel that appears under the eyes later (started after them, or shown again) pushes them
// off it as well.
TEST_F(GlowerboxDesktop, MoveOffAPanelThatAppearsUnderThem)
{
    if (session.windowManager() == WindowManager::None)
        GTEST_SKIP() << "without a window manager nothing keeps windows off a panel";
    const QRect monitor = session.monitors().front();
    QRect screen;
    for (const QRect& each : session.monitors())
        screen = screen.united(each);
    const RunningEyes eyes = startEyes(session, { monitor.left() + 10, monitor.bottom() - 10 });
    ASSERT_FALSE(eyes.window.isEmpty());
    // They hang above the pointer, within the strip the panel is about to claim.
    ASSERT_GT(session.frameGeometry(eyes.window).bottom(), monitor.bottom() - 40);

    StrutPanel panel(session.display(), screen.size(), monitor.left(), monitor.width(), 40);
    QRect window;
    EXPECT_TRUE(waitUntil([&] { return !(window = session.frameGeometry(eyes.window)).intersects(panel.area()); }, 10s))
        << "window " << describe(window) << " over the panel " << describe(panel.area());
    EXPECT_TRUE(monitor.contains(window)) << "window " << describe(window);
}

TEST_F(GlowerboxDesktop, RightClickOpensTheMenuOnlyInsideTheShape)
{
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();

    // Inside the window's rectangle but outside the monster: the click falls through (to the
    // desktop, whose own menu openbox opens there; Escape closes it).
    for (const QPoint outside : { QPoint(2, 2), QPoint(95, 190), QPoint(188, 216) }) {
        rightClickAt(session, corner + outside);
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(visibleWindowsOf(session, eyes).size(), 1) << describe(outside);
        session.key(QStringLiteral("Escape"));
    }

    rightClickAt(session, corner + face);
    const QString menu = waitForMenu(session, eyes);
    ASSERT_FALSE(menu.isEmpty());
    // The menu opens with its top-left corner at the pointer.
    EXPECT_EQ(session.geometry(menu).topLeft(), corner + face);
    session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitForMenuClosed(session, eyes));
}

// A right press on the monster opens the menu; dragged to "E&xit" and let go there, the
// right button chooses nothing. A left click on the item does.
TEST_F(GlowerboxDesktop, OnlyTheLeftButtonChoosesAMenuItem)
{
    RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint grip = eyes.geometry.topLeft() + face;

    rightClickAt(session, grip);
    const QString firstMenu = waitForMenu(session, eyes);
    ASSERT_FALSE(firstMenu.isEmpty());
    const std::vector<QPoint> items = menuItemCentres(session, firstMenu, 4);
    ASSERT_EQ(items.size(), 4u);
    session.key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitForMenuClosed(session, eyes));

    session.movePointer(grip.x(), grip.y());
    session.press(3);
    const QString menu = waitForMenu(session, eyes);
    ASSERT_FALSE(menu.isEmpty());
    const QPoint exitItem = session.geometry(menu).topLeft() + items[3];
    session.movePointerLikeMouse(exitItem.x(), exitItem.y());
    session.release(3);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(eyes.process->state(), QProcess::Running) << "the right button's release chose \"E&xit\"";
    EXPECT_EQ(visibleWindowsOf(session, eyes).size(), 2) << "the menu closed";

    session.click(1);
    EXPECT_EQ(session.waitForExit(eyes.process, 15s), 0);
}

TEST_F(GlowerboxDesktop, PersonalizeTogglesTheNamePlateAndItsCheckMark)
{
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();

    // Opens the menu, takes its picture, then chooses "&Personalize Me !" by its mnemonic.
    auto personalize = [&] {
        rightClickAt(session, corner + face);
        const QString menu = waitForMenu(session, eyes);
        EXPECT_FALSE(menu.isEmpty());
        std::this_thread::sleep_for(500ms); // let the menu finish painting
        const QImage picture = rgb(session.screenshot().copy(session.geometry(menu)));
        session.key(QStringLiteral("p"));
        return picture;
    };
    auto shapeBecomes = [&](const QRegion& region) {
        return waitUntil(
            [&] {
                const std::vector<QRect> shape = session.shapeRectangles(eyes.window);
                return shape.size() == 1 && shape.front() == region.boundingRect();
            },
            10s);
    };

    const QImage unchecked = personalize();
    EXPECT_TRUE(shapeBecomes(OutlineRegion(PlateShape)));
    if (showsTheRootColour(session)) {
        int wrong = -1;
        waitUntil(
            [&] {
                wrong = pixelsDisagreeingWithShape(rgb(session.screenshot()), corner, OutlineRegion(PlateShape),
                                                   rootColour);
                return wrong == 0;
            },
            15s);
        EXPECT_EQ(wrong, 0);
    }

    const QImage checked = personalize();
    EXPECT_TRUE(shapeBecomes(OutlineRegion(HeadShape)));

    const QImage uncheckedAgain = personalize();
    EXPECT_TRUE(shapeBecomes(OutlineRegion(PlateShape)));

    EXPECT_FALSE(unchecked.isNull());
    EXPECT_NE(unchecked, checked);
    EXPECT_EQ(unchecked, uncheckedAgain);
}

// "&Move" chosen with the mouse: the window takes hold where the pointer is when the item is
// clicked, not where the right click opened the menu, so it does not jump by the distance
// between the two; it follows the pointer until the next click.
TEST_F(GlowerboxDesktop, MoveTakesHoldWhereThePointerChoseIt)
{
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();

    rightClickAt(session, corner + face);
    const QString menu = waitForMenu(session, eyes);
    ASSERT_FALSE(menu.isEmpty());
    const std::vector<QPoint> items = menuItemCentres(session, menu, 4);
    ASSERT_EQ(items.size(), 4u);
    const QPoint moveItem = session.geometry(menu).topLeft() + items[1];
    ASSERT_NE(moveItem, corner + face);
    session.movePointerLikeMouse(moveItem.x(), moveItem.y());
    session.click(1);
    ASSERT_TRUE(waitForMenuClosed(session, eyes));

    // Step by step, as a hand would; the window keeps its offset to the pointer.
    for (const QPoint step : { QPoint(30, 20), QPoint(90, 60), QPoint(150, 100) }) {
        session.movePointerLikeMouse(moveItem.x() + step.x(), moveItem.y() + step.y());
        QPoint seen;
        EXPECT_TRUE(waitUntil([&] { return (seen = session.geometry(eyes.window).topLeft()) == corner + step; }, 10s))
            << "step " << describe(step) << ": window at " << describe(seen) << ", expected "
            << describe(corner + step);
    }
    session.click(1);

    // The move has ended: the pointer goes on alone.
    const QPoint moved = corner + QPoint(150, 100);
    session.movePointerLikeMouse(700, 600);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(session.geometry(eyes.window).topLeft(), moved);

    // The eyes are drawn at the new place, looking at the pointer.
    const QImage expected = settledStrip(QPoint(700, 600) - moved);
    const QImage seen = waitForStrip(session, moved, expected);
    EXPECT_TRUE(sameColours(seen, expected)) << keepForInspection(seen, expected);

    // And the monster answers the mouse again.
    rightClickAt(session, moved + face);
    EXPECT_FALSE(waitForMenu(session, eyes).isEmpty()) << "no menu after the move";
}

TEST_F(GlowerboxDesktop, EscapeDuringAMovePutsTheWindowBack)
{
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();

    rightClickAt(session, corner + face);
    ASSERT_FALSE(waitForMenu(session, eyes).isEmpty());
    session.key(QStringLiteral("m"));
    ASSERT_TRUE(waitForMenuClosed(session, eyes));
    EXPECT_TRUE(dragWindowTo(session, eyes, corner + face + QPoint(200, 50), corner + QPoint(200, 50)));

    session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return session.geometry(eyes.window).topLeft() == corner; }, 10s));
}

struct MoveEnding {
    const char* name;
    const char* key; // the key that ends the move, or null for a left click
    bool putsBack;
};

void PrintTo(const MoveEnding& value, std::ostream* out)
{
    *out << value.name;
}

class GlowerboxMoveEnding : public GlowerboxDesktop, public testing::WithParamInterface<MoveEnding> { };

// Once a move has ended, nothing may hold the pointer or the keyboard any more: a window
// manager that kept its grab swallowed the next click anywhere, and the monster's menu with it.
TEST_P(GlowerboxMoveEnding, LeavesThePointerAndKeyboardFree)
{
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();
    ClickTarget target(session.display(), QRect(700, 500, 200, 150)); // clear of the monster wherever it goes
    std::optional<QPoint> targetCentre;
    ASSERT_TRUE(waitUntil([&] { return (targetCentre = target.centre()).has_value(); }, 10s));

    rightClickAt(session, corner + face);
    ASSERT_FALSE(waitForMenu(session, eyes).isEmpty());
    session.key(QStringLiteral("m"));
    ASSERT_TRUE(waitForMenuClosed(session, eyes));
    const QPoint step(100, 60);
    ASSERT_TRUE(dragWindowTo(session, eyes, corner + face + step, corner + step)) << "the move did not start";

    if (GetParam().key)
        session.key(QString::fromLatin1(GetParam().key));
    else
        session.click(1);
    const QPoint place = GetParam().putsBack ? corner : corner + step;
    EXPECT_TRUE(waitUntil([&] { return session.geometry(eyes.window).topLeft() == place; }, 10s));

    EXPECT_TRUE(waitUntil([&] { return !somethingIsGrabbed(session.display()); }, 5s))
        << "the pointer or the keyboard is still grabbed";
    // A click elsewhere reaches the window there...
    session.movePointerLikeMouse(targetCentre->x(), targetCentre->y());
    session.click(1);
    EXPECT_TRUE(target.waitForPress(5s)) << "the click on another window was lost";
    // ...and a right click on the monster opens its menu.
    rightClickAt(session, session.geometry(eyes.window).topLeft() + face);
    EXPECT_FALSE(waitForMenu(session, eyes).isEmpty()) << "no menu after the move";
}

INSTANTIATE_TEST_SUITE_P(Endings, GlowerboxMoveEnding,
                         testing::Values(MoveEnding { "escape", "Escape", true },
                                         MoveEnding { "left_click", nullptr, false }),
                         [](const testing::TestParamInfo<MoveEnding>& row) { return std::string(row.param.name); });

struct KeyboardMoveEnding {
    const char* name;
    const char* key;
    bool putsBack;
};

void PrintTo(const KeyboardMoveEnding& value, std::ostream* out)
{
    *out << value.name;
}

class GlowerboxKeyboardMove : public GlowerboxDesktop, public testing::WithParamInterface<KeyboardMoveEnding> { };

// "&Move" chosen from the menu opened with Shift+F10: the arrow keys move the monster (the
// window manager's keyboard move where it takes one, the program's own otherwise), Return keeps
// the place and Escape puts it back, and nothing stays grabbed.
TEST_P(GlowerboxKeyboardMove, ArrowsMoveTheMonsterUntilReturnOrEscape)
{
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();
    session.activate(eyes.window);
    ASSERT_TRUE(waitUntil([&] { return session.activeWindow() == eyes.window; }, 10s));
    session.key(QStringLiteral("shift+F10"));
    ASSERT_FALSE(waitForMenu(session, eyes).isEmpty());
    // The first item is selected: Down reaches Move.
    session.key(QStringLiteral("Down"));
    session.key(QStringLiteral("Return"));
    ASSERT_TRUE(waitForMenuClosed(session, eyes));

    QPoint seen;
    EXPECT_TRUE(waitUntil(
        [&] {
            session.key(QStringLiteral("Right"));
            session.key(QStringLiteral("Down"));
            seen = session.geometry(eyes.window).topLeft();
            return seen.x() >= corner.x() + 20 && seen.y() >= corner.y() + 20;
        },
        20s))
        << "the arrows left the monster at " << describe(seen) << ", from " << describe(corner);
    const QPoint moved = session.geometry(eyes.window).topLeft();

    session.key(QString::fromLatin1(GetParam().key));
    const QPoint place = GetParam().putsBack ? corner : moved;
    EXPECT_TRUE(waitUntil([&] { return session.geometry(eyes.window).topLeft() == place; }, 10s))
        << "at " << describe(session.geometry(eyes.window).topLeft()) << ", expected " << describe(place);
    EXPECT_TRUE(waitUntil([&] { return !somethingIsGrabbed(session.display()); }, 5s))
        << "the pointer or the keyboard is still grabbed";
    // The move is over: the arrows move nothing.
    session.key(QStringLiteral("Left"));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(session.geometry(eyes.window).topLeft(), place);
}

INSTANTIATE_TEST_SUITE_P(Endings, GlowerboxKeyboardMove,
                         testing::Values(KeyboardMoveEnding { "return", "Return", false },
                                         KeyboardMoveEnding { "escape", "Escape", true }),
                         [](const testing::TestParamInfo<KeyboardMoveEnding>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(GlowerboxDesktop, ExitEndsTheProgramWithCodeZero)
{
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());

    rightClickAt(session, eyes.geometry.topLeft() + face);
    ASSERT_FALSE(waitForMenu(session, eyes).isEmpty());
    session.key(QStringLiteral("x"));

    EXPECT_EQ(session.waitForExit(eyes.process, 15s), 0);
    EXPECT_TRUE(session.waitForNoWindow(EyesTitle));
}

// A window the user brings to the front (as with a click on its taskbar entry) still goes
// below the eyes.
TEST_F(GlowerboxDesktop, StaysAboveAWindowThatWasActivated)
{
    if (session.windowManager() == WindowManager::None)
        GTEST_SKIP() << "on a bare X server no window manager keeps a window above others";
    const RunningEyes eyes = startEyes(session, { 300, 200 });
    ASSERT_FALSE(eyes.window.isEmpty());
    const QRect chin = QRect(80, 120, 30, 20).translated(eyes.geometry.topLeft()); // no eye blinks there
    QImage monster;
    waitUntil(
        [&] {
            const QImage first = rgb(session.screenshot().copy(chin));
            std::this_thread::sleep_for(300ms);
            monster = rgb(session.screenshot().copy(chin));
            return !monster.isNull() && sameColours(first, monster);
        },
        10s);

    // xlogo, over the whole monster.
    session.start(QStringLiteral("xlogo"), { QStringLiteral("-geometry"), QStringLiteral("500x500+150+100") });
    const QString other = session.waitForWindow(QStringLiteral("xlogo"), 20s);
    ASSERT_FALSE(other.isEmpty());
    session.activate(other);
    EXPECT_TRUE(waitUntil([&] { return session.activeWindow() == other; }, 10s));

    EXPECT_GT(session.stackingLevel(eyes.window), session.stackingLevel(other));
    QImage seen;
    EXPECT_TRUE(waitUntil([&] { return sameColours(seen = rgb(session.screenshot().copy(chin)), monster); }, 10s))
        << "the monster's chin is hidden" << keepForInspection(seen, monster);
}

} // namespace

} // namespace glowerbox
