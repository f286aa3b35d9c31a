#include "directdisplay.h"
#include "eyegeometry.h"
#include "outlineregion.h"
#include "samecolours.h"
#include "settledstrip.h"
#include "xsession.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

const QString title = QStringLiteral("Glowerkin '95");
const QRgb rootColour = qRgb(0x12, 0x34, 0x56); // in no picture of the 16-colour palette

struct RunningEyes {
    QProcess* process = nullptr;
    QString window;
    QRect geometry;
};

RunningEyes startEyes(XSession& session, QPoint pointer)
{
    session.movePointer(pointer.x(), pointer.y());
    RunningEyes eyes;
    eyes.process = session.start(QStringLiteral(GLOWERBOX_PATH));
    eyes.window = session.waitForWindow(title, 20s);
    if (!eyes.window.isEmpty())
        eyes.geometry = session.geometry(eyes.window);
    return eyes;
}

// The windows the program shows: its own, and its popup menu while that is open.
QStringList visibleWindowsOf(const XSession& session, const RunningEyes& eyes)
{
    return session.tool(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(eyes.process->processId())})
        .output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString waitForMenu(const XSession& session, const RunningEyes& eyes)
{
    QString menu;
    waitUntil([&] {
        for (const QString& window : visibleWindowsOf(session, eyes))
            if (window != eyes.window)
                menu = window;
        return !menu.isEmpty();
    }, 10s);
    return menu;
}

void rightClickAt(const XSession& session, QPoint screenPoint)
{
    session.movePointer(screenPoint.x(), screenPoint.y());
    session.click(3);
}

QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Polls screenshots until the strip on screen equals `expected`; returns the last one seen.
QImage waitForStrip(const XSession& session, QPoint windowCorner, const QImage& expected)
{
    QImage seen;
    waitUntil([&] {
        seen = rgb(session.screenshot().copy(EyeGeometry::StripArea.translated(windowCorner)));
        return sameColours(seen, expected);
    }, 15s);
    return seen;
}

// Saves a mismatch for a person to look at; returns where it went.
std::string keepForInspection(const QImage& seen, const QImage& expected)
{
    if (sameColours(seen, expected))
        return {};
    static int count = 0;
    const QString stem = QString::fromStdString(testing::TempDir()) + QStringLiteral("glowerbox-strip-%1").arg(++count);
    seen.save(stem + QStringLiteral("-seen.png"));
    expected.save(stem + QStringLiteral("-expected.png"));
    return " (pictures in " + stem.toStdString() + "-*.png)";
}

// Pixels of the window's rectangle where the screen disagrees with `shape`: the root colour
// inside the shape, or anything but the root colour outside it.
int pixelsDisagreeingWithShape(const QImage& screen, QPoint windowCorner, const QRegion& shape)
{
    int wrong = 0;
    for (int y = 0; y < EyeGeometry::PictureSize.height(); ++y)
        for (int x = 0; x < EyeGeometry::PictureSize.width(); ++x) {
            const bool showsRoot = screen.pixel(windowCorner + QPoint(x, y)) == rootColour;
            if (showsRoot == shape.contains(QPoint(x, y)))
                ++wrong;
        }
    return wrong;
}

class GlowerboxWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        session.tool(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#123456")});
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

class GlowerboxOpening : public GlowerboxWindow, public testing::WithParamInterface<Opening> {};

TEST_P(GlowerboxOpening, OpensAtThePointerWithItsFixedSize)
{
    const RunningEyes eyes = startEyes(session, GetParam().pointer);
    ASSERT_FALSE(eyes.window.isEmpty());
    EXPECT_EQ(eyes.geometry, QRect(GetParam().corner, QSize(191, 219)));
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, GlowerboxOpening,
    testing::Values(Opening {"bottom_right_corner_on_the_pointer", {600, 500}, {409, 281}},
                    Opening {"top_left_corner_on_the_thresholds", {540, 400}, {540, 400}}),
    [](const testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

TEST_F(GlowerboxWindow, IsCutToTheHeadOutline)
{
    const RunningEyes eyes = startEyes(session, {300, 200});
    ASSERT_FALSE(eyes.window.isEmpty());
    const QRegion head = OutlineRegion(HeadShape);

    const std::vector<QRect> shape = session.shapeRectangles(eyes.window);
    ASSERT_EQ(shape.size(), 1u);
    EXPECT_EQ(shape.front(), head.boundingRect());

    int wrong = -1;
    waitUntil([&] {
        wrong = pixelsDisagreeingWithShape(rgb(session.screenshot()), eyes.geometry.topLeft(), head);
        return wrong == 0;
    }, 15s);
    EXPECT_EQ(wrong, 0);
}

TEST_F(GlowerboxWindow, EyesOnScreenFollowThePointer)
{
    const RunningEyes eyes = startEyes(session, {100, 100});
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
    for (const auto& [pointer, mover] : {Step {{900, 171}, Mover::Warp}, Step {{5, 700}, Mover::Mouse},
                                         Step {{199, 2}, Mover::Mouse}, Step {{200, 190}, Mover::Warp},
                                         Step {{900, 171}, Mover::Mouse}, Step {{5, 700}, Mover::Warp}}) {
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
    const RunningEyes eyes = startEyes(session, {100, 100});
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();
    const QRect strip = EyeGeometry::StripArea.translated(corner);

    ASSERT_TRUE(timeUntilStrip(display, strip, closedStrip(), 60s)) << "no blink";
    ASSERT_TRUE(timeUntilStrip(display, strip, settledStrip(QPoint(100, 100) - corner), 5s)) << "no end of the blink";

    const QPoint warped(900, 171);
    const auto warpedAt = std::chrono::steady_clock::now();
    display.warp(warped);
    const std::optional<milliseconds> warpFollowed =
        timeUntilStrip(display, strip, settledStrip(warped - corner), warpedAt, 5s);
    ASSERT_TRUE(warpFollowed) << "the warp was not followed";
    RecordProperty("warp_followed_ms", static_cast<int>(warpFollowed->count()));
    EXPECT_LE(warpFollowed->count(), 1200);

    const QPoint moved(5, 700);
    const auto movedAt = std::chrono::steady_clock::now();
    display.moveLikeMouse(moved);
    const std::optional<milliseconds> moveFollowed =
        timeUntilStrip(display, strip, settledStrip(moved - corner), movedAt, 5s);
    ASSERT_TRUE(moveFollowed) << "the move was not followed";
    RecordProperty("move_followed_ms", static_cast<int>(moveFollowed->count()));
    EXPECT_LE(moveFollowed->count(), 300);
}

TEST_F(GlowerboxWindow, RightClickOpensTheMenuOnlyInsideTheShape)
{
    const RunningEyes eyes = startEyes(session, {300, 200});
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();

    // Inside the window's rectangle but outside the monster: the click falls through.
    for (const QPoint outside : {QPoint(2, 2), QPoint(95, 190), QPoint(188, 216)}) {
        rightClickAt(session, corner + outside);
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(visibleWindowsOf(session, eyes).size(), 1) << outside.x() << "," << outside.y();
    }

    rightClickAt(session, corner + QPoint(95, 100));
    const QString menu = waitForMenu(session, eyes);
    ASSERT_FALSE(menu.isEmpty());
    // The menu opens with its top-left corner at the pointer.
    EXPECT_EQ(session.geometry(menu).topLeft(), corner + QPoint(95, 100));
    session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return visibleWindowsOf(session, eyes).size() == 1; }, 10s));
}

TEST_F(GlowerboxWindow, PersonalizeTogglesTheNamePlateAndItsCheckMark)
{
    const RunningEyes eyes = startEyes(session, {300, 200});
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();
    const QPoint face = corner + QPoint(95, 100);

    // Opens the menu, takes its picture, then chooses "&Personalize Me !" by its mnemonic.
    auto personalize = [&] {
        rightClickAt(session, face);
        const QString menu = waitForMenu(session, eyes);
        EXPECT_FALSE(menu.isEmpty());
        std::this_thread::sleep_for(500ms); // let the menu finish painting
        const QImage picture = rgb(session.screenshot().copy(session.geometry(menu)));
        session.key(QStringLiteral("p"));
        return picture;
    };
    auto shapeBecomes = [&](const QRegion& region) {
        return waitUntil([&] {
            const std::vector<QRect> shape = session.shapeRectangles(eyes.window);
            return shape.size() == 1 && shape.front() == region.boundingRect();
        }, 10s);
    };

    const QImage unchecked = personalize();
    EXPECT_TRUE(shapeBecomes(OutlineRegion(PlateShape)));
    int wrong = -1;
    waitUntil([&] {
        wrong = pixelsDisagreeingWithShape(rgb(session.screenshot()), corner, OutlineRegion(PlateShape));
        return wrong == 0;
    }, 15s);
    EXPECT_EQ(wrong, 0);

    const QImage checked = personalize();
    EXPECT_TRUE(shapeBecomes(OutlineRegion(HeadShape)));

    const QImage uncheckedAgain = personalize();
    EXPECT_TRUE(shapeBecomes(OutlineRegion(PlateShape)));

    EXPECT_FALSE(unchecked.isNull());
    EXPECT_NE(unchecked, checked);
    EXPECT_EQ(unchecked, uncheckedAgain);
}

TEST_F(GlowerboxWindow, MoveDragsTheWindowWithThePointerUntilAClick)
{
    const RunningEyes eyes = startEyes(session, {300, 200});
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();
    const QPoint grip = corner + QPoint(95, 100);

    rightClickAt(session, grip);
    ASSERT_FALSE(waitForMenu(session, eyes).isEmpty());
    session.key(QStringLiteral("m"));
    EXPECT_TRUE(waitUntil([&] { return visibleWindowsOf(session, eyes).size() == 1; }, 10s));

    // Step by step, as a hand would; the window keeps its offset to the pointer.
    for (const QPoint step : {QPoint(30, 20), QPoint(90, 60), QPoint(150, 100)}) {
        session.movePointer(grip.x() + step.x(), grip.y() + step.y());
        EXPECT_TRUE(waitUntil([&] { return session.geometry(eyes.window).topLeft() == corner + step; }, 10s))
            << "step " << step.x() << "," << step.y();
    }
    session.click(1);

    // The move has ended: the pointer goes on alone.
    const QPoint moved = corner + QPoint(150, 100);
    session.movePointer(700, 600);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(session.geometry(eyes.window).topLeft(), moved);

    // The eyes are drawn at the new place, looking at the pointer.
    const QImage expected = settledStrip(QPoint(700, 600) - moved);
    const QImage seen = waitForStrip(session, moved, expected);
    EXPECT_TRUE(sameColours(seen, expected)) << keepForInspection(seen, expected);
}

TEST_F(GlowerboxWindow, EscapeDuringAMovePutsTheWindowBack)
{
    const RunningEyes eyes = startEyes(session, {300, 200});
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();

    rightClickAt(session, corner + QPoint(95, 100));
    ASSERT_FALSE(waitForMenu(session, eyes).isEmpty());
    session.key(QStringLiteral("m"));
    EXPECT_TRUE(waitUntil([&] { return visibleWindowsOf(session, eyes).size() == 1; }, 10s));
    session.movePointer(corner.x() + 95 + 200, corner.y() + 100 + 50);
    EXPECT_TRUE(waitUntil([&] { return session.geometry(eyes.window).topLeft() == corner + QPoint(200, 50); }, 10s));

    session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return session.geometry(eyes.window).topLeft() == corner; }, 10s));
}

TEST_F(GlowerboxWindow, ExitEndsTheProgramWithCodeZero)
{
    const RunningEyes eyes = startEyes(session, {300, 200});
    ASSERT_FALSE(eyes.window.isEmpty());

    rightClickAt(session, eyes.geometry.topLeft() + QPoint(95, 100));
    ASSERT_FALSE(waitForMenu(session, eyes).isEmpty());
    session.key(QStringLiteral("x"));

    EXPECT_EQ(session.waitForExit(eyes.process, 15s), 0);
    EXPECT_TRUE(session.waitForNoWindow(title));
}

TEST_F(GlowerboxWindow, TwoCopiesShowTwoMonsters)
{
    const RunningEyes first = startEyes(session, {100, 100});
    ASSERT_FALSE(first.window.isEmpty());
    session.movePointer(800, 600);
    session.start(QStringLiteral(GLOWERBOX_PATH));
    EXPECT_TRUE(waitUntil([&] { return session.findWindows(title).size() == 2; }, 20s));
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

}
