#include "placement.h"

#include "qtprinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace aphorel {

struct CentringCase {
    const char* name;
    QSize screen;
    QSize window;
    QPoint place;
};

void PrintTo(const CentringCase& row, std::ostream* out)
{
    *out << row.name;
}

class CentringTest : public testing::TestWithParam<CentringCase> { };

TEST_P(CentringTest, HalvesTheDifferencesTowardZero)
{
    EXPECT_EQ(centredPosition(GetParam().screen, GetParam().window), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CentringTest,
    testing::Values(CentringCase { "Svga", { 12000, 9000 }, { 5895, 4350 }, { 3052, 2325 } },
                    CentringCase { "Vga", { 9600, 7200 }, { 5895, 4350 }, { 1852, 1425 } },
                    CentringCase { "Xga", { 15360, 11520 }, { 5895, 4350 }, { 4732, 3585 } },
                    CentringCase { "SmallerThanTheWindow", { 4800, 3000 }, { 5895, 4350 }, { -547, -675 } },
                    CentringCase { "XgaWithoutFrame", { 15360, 11520 }, { 5775, 3945 }, { 4792, 3787 } },
                    CentringCase { "ExactFit", { 5895, 4350 }, { 5895, 4350 }, { 0, 0 } }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Placement, TwipsRoundToTheNearestPixel)
{
    EXPECT_EQ(twipsToPixels(4732), 315);
    EXPECT_EQ(twipsToPixels(4792), 319);
    EXPECT_EQ(twipsToPixels(3585), 239);
    EXPECT_EQ(twipsToPixels(-547), -36);
    EXPECT_EQ(twipsToPixels(15 * 7 + 8), 8);
}

struct FramedCase {
    const char* name;
    QRect monitor; // Qt's coordinates
    QSize client; // Qt's pixels
    QMargins frame; // the X server's pixels
    QPoint clientPlace; // Qt's coordinates
    qreal scale = 1;
};

void PrintTo(const FramedCase& row, std::ostream* out)
{
    *out << row.name;
}

class FramedCentringTest : public testing::TestWithParam<FramedCase> { };

// Where Qt puts a point of its coordinates on a scaled monitor, in the X server's pixels: the
// offset from the monitor's corner scaled and rounded, halves away from zero.
int inServerPixels(int coordinate, int corner, qreal scale)
{
    return corner + static_cast<int>(std::lround((coordinate - corner) * scale));
}

// The frame, not the client area, is centred on the monitor, in the X server's pixels, where
// the frame is counted; the client area goes inside it.
TEST_P(FramedCentringTest, CentresTheFrameOnTheMonitor)
{
    const FramedCase& row = GetParam();
    const QPoint client = centredClientPosition(row.monitor, row.client, row.frame, row.scale);
    EXPECT_EQ(client, row.clientPlace);
    const QRect outer = QRect(QPoint(inServerPixels(client.x(), row.monitor.x(), row.scale),
                                     inServerPixels(client.y(), row.monitor.y(), row.scale)),
                              row.client * row.scale)
                            .marginsAdded(row.frame);
    const QRect monitor(row.monitor.topLeft(), row.monitor.size() * row.scale);
    // Within a pixel of the monitor's middle, as twips rounded to pixels, and Qt's pixels on
    // the server's, allow.
    EXPECT_LE(std::abs(2 * outer.x() + outer.width() - (2 * monitor.x() + monitor.width())), 2);
    EXPECT_LE(std::abs(2 * outer.y() + outer.height() - (2 * monitor.y() + monitor.height())), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, FramedCentringTest,
    testing::Values(
        FramedCase { "BareServer", { 0, 0, 1024, 768 }, { 385, 263 }, {}, { 319, 252 } },
        // 387 x 284 outer: (15360 - 5805) / 2 = 4777 twips = 318 pixels, (11520 - 4260) / 2 = 3630 = 242
        FramedCase { "ThinFrameWithTitleBar", { 0, 0, 1024, 768 }, { 385, 263 }, { 1, 20, 1, 1 }, { 319, 262 } },
        FramedCase { "TitleBarOnly", { 0, 0, 1024, 768 }, { 385, 263 }, { 0, 37, 0, 0 }, { 319, 271 } },
        FramedCase { "WideBorders", { 0, 0, 1024, 768 }, { 355, 328 }, { 5, 29, 5, 5 }, { 334, 232 } },
        FramedCase { "RightMonitor", { 1024, 0, 1024, 768 }, { 385, 263 }, { 1, 20, 1, 1 }, { 1024 + 319, 262 } },
        FramedCase { "LowerMonitor", { 0, 768, 1024, 768 }, { 385, 263 }, { 1, 20, 1, 1 }, { 319, 768 + 262 } },
        FramedCase { "MonitorLeftOfThePrimary", { -1280, 0, 1280, 1024 }, { 385, 263 }, {}, { -1280 + 447, 380 } },
        // 5895 x 4350 twips of window on 4800 x 3000: -547, -675 twips, -36, -45 pixels
        FramedCase { "MonitorSmallerThanTheWindow",
                     { 1024, 0, 320, 200 },
                     { 373, 270 },
                     { 10, 20, 10, 0 },
                     { 1024 - 36 + 10, -45 + 20 } },
        // At 2 a frame's 20 pixels are 10 of Qt's. The client area belongs at the server's
        // (639, 514.5): Qt's pixels fall on even ones only.
        FramedCase { "ScaleTwo", { 0, 0, 1024, 768 }, { 385, 263 }, { 1, 20, 1, 1 }, { 319, 257 }, 2 },
        FramedCase {
            "ScaleTwoRightMonitor", { 2048, 0, 1024, 768 }, { 385, 263 }, { 1, 20, 1, 1 }, { 2048 + 319, 257 }, 2 },
        // 2560 x 2048 of the server's pixels left of the primary: the client area belongs at
        // (-1665.1, 760.9); Qt's nearest is a pixel less than the nearest of the server's.
        FramedCase { "ScaleTwoMonitorLeftOfThePrimary", { -2560, 0, 1280, 1024 }, { 385, 263 }, {}, { -2113, 380 }, 2 },
        // A title bar of 26 pixels, as openbox draws it for Xft.dpi 144: the client area belongs at
        // the server's (479, 391), which Qt cannot reach; (479, 390) is as near as (479, 392).
        FramedCase { "ScaleOneAndAHalf", { 0, 0, 1024, 768 }, { 385, 263 }, { 1, 26, 1, 1 }, { 319, 260 }, 1.5 },
        // metacity's 37-pixel title bar over the About window.
        FramedCase {
            "ScaleOneAndAHalfTitleBarOnly", { 0, 0, 1024, 768 }, { 355, 328 }, { 0, 37, 0, 0 }, { 334, 232 }, 1.5 }),
    [](const auto& row) { return std::string(row.param.name); });

struct BackInSightCase {
    const char* name;
    QList<QRect> monitors;
    QPoint client;
    std::optional<QPoint> place;
};

void PrintTo(const BackInSightCase& row, std::ostream* out)
{
    *out << row.name;
}

class BackInSightTest : public testing::TestWithParam<BackInSightCase> { };

// A 385 x 263 client area in a frame of 1 pixel with a 20-pixel title bar, as openbox draws it.
TEST_P(BackInSightTest, CentresOnTheNearestMonitorOnlyAWindowNotSeenWhole)
{
    const BackInSightCase& row = GetParam();
    EXPECT_EQ(keepOnMonitors(QRect(row.client, QSize(385, 263)), QMargins(1, 20, 1, 1), row.monitors), row.place);
}

const QRect left(0, 0, 1024, 768);
const QRect right(1024, 0, 1024, 768);
const QRect below(0, 768, 1024, 768);

INSTANTIATE_TEST_SUITE_P(
    Monitors, BackInSightTest,
    testing::Values(BackInSightCase { "WhollyOnAMonitor", { left, right }, { 1344, 262 }, std::nullopt },
                    BackInSightCase { "AstrideTwoMonitors", { left, right }, { 900, 262 }, std::nullopt },
                    BackInSightCase { "FrameTouchingTheEdges", { left }, { 1, 20 }, std::nullopt },
                    BackInSightCase { "TitleBarAboveTheScreen", { left }, { 1, 19 }, QPoint(319, 262) },
                    BackInSightCase { "ItsMonitorGone", { left }, { 1344, 262 }, QPoint(319, 262) },
                    BackInSightCase { "ASliverLeft", { left }, { 1010, 262 }, QPoint(319, 262) },
                    BackInSightCase {
                        "MostlyOnTheLowerMonitor", { left, below }, { 800, 700 }, QPoint(319, 768 + 262) },
                    BackInSightCase { "NearestOfTwo", { left, below }, { 1500, 1400 }, QPoint(319, 768 + 262) },
                    // 387 x 284 outer on 800 x 600: (12000 - 5805) / 2 = 3097 twips = 206 pixels,
                    // (9000 - 4260) / 2 = 2370 = 158
                    BackInSightCase { "ScreenShrunk", { QRect(0, 0, 800, 600) }, { 600, 400 }, QPoint(207, 178) },
                    BackInSightCase { "NoMonitorsKnown", {}, { 5000, 5000 }, std::nullopt }),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CenterForm, CentresWithoutResizingAndIsStableWhenRepeated)
{
    QWidget form;
    form.setGeometry(5, 7, 200, 100);
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();

    // Nothing here can tell the frame of a window not shown yet: its client area is centred.
    CenterForm(form);
    EXPECT_EQ(form.size(), QSize(200, 100));
    const QPoint expected(twipsToPixels((screen.width() - 200) * TwipsPerPixel / 2),
                          twipsToPixels((screen.height() - 100) * TwipsPerPixel / 2));
    EXPECT_EQ(form.geometry().topLeft(), expected);

    CenterForm(form);
    EXPECT_EQ(form.geometry().topLeft(), expected);
    EXPECT_EQ(form.size(), QSize(200, 100));
}

TEST(CenterForm, CentresAShownWindowByItsFrame)
{
    // The offscreen platform gives shown windows a frame of its own.
    QWidget form;
    form.setGeometry(5, 7, 200, 100);
    form.show();
    const QMargins frame(form.geometry().left() - form.frameGeometry().left(),
                         form.geometry().top() - form.frameGeometry().top(),
                         form.frameGeometry().right() - form.geometry().right(),
                         form.frameGeometry().bottom() - form.geometry().bottom());
    ASSERT_FALSE(frame.isNull()) << "no frame to centre by";

    CenterForm(form);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.geometry().topLeft(), centredClientPosition(screen, QSize(200, 100), frame));
    EXPECT_LE(std::abs(form.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(form.frameGeometry().center().y() - screen.center().y()), 1);
}

} // namespace aphorel
