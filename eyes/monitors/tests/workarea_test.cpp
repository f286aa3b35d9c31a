/*
 * Builds panel struts the way X11 clients publish them and turns each into edge claims with
 * ClaimsOf, sized against the whole screen. It then checks what WorkArea leaves of one monitor.
 * The rows cover single and combined panels, short stretches, and panels seen from a monitor they
 * never reach. They also cover a mixed-size screen, claims that span a whole monitor, reversed
 * stretches, and panels that would leave nothing.
 */
#include "workarea.h"

#include <gtest/gtest.h>

#include <ostream>

namespace glowerbox {

namespace {

const QSize OneScreen(1024, 768);
const QRect OneMonitor(0, 0, 1024, 768);
// Two 1024 x 768 monitors side by side on a 2048 x 768 screen.
const QSize WideScreen(2048, 768);
const QRect LeftMonitor(0, 0, 1024, 768);
// A bottom panel along x 0..1023 lies wholly left of this monitor, so its claim misses it.
const QRect RightMonitor(1024, 0, 1024, 768);
// A 1280 x 1024 monitor beside a 1024 x 768 one: the screen is 2304 x 1024, so a panel along
// the bottom of the small monitor claims 256 pixels more than its own height from the bottom.
const QSize MixedScreen(2304, 1024);
// This monitor ends at y 767 while the screen ends at 1023, so a bottom strut of 286 claims from y
// 1024 - 286 = 738, which is where its own 30-pixel panel starts.
const QRect SmallMonitor(1280, 0, 1024, 768);

// Stretches are first and last pixel, both included, as in a strut property.
Strut bottomPanel(int height, int firstX, int lastX)
{
    Strut strut;
    strut.bottom = height;
    strut.bottomStartX = firstX;
    strut.bottomEndX = lastX;
    return strut;
}

Strut leftPanel(int width, int firstY, int lastY)
{
    Strut strut;
    strut.left = width;
    strut.leftStartY = firstY;
    strut.leftEndY = lastY;
    return strut;
}

// The right panel starts below the top panel. The result (0, 24, 976, 744) keeps x 0..975 and y
// 24..767.
Strut topAndRightPanels()
{
    Strut strut;
    strut.top = 24;
    strut.topStartX = 0;
    strut.topEndX = 1023;
    strut.right = 48;
    strut.rightStartY = 24;
    strut.rightEndY = 767;
    return strut;
}

struct WorkAreaCase {
    const char* name;
    QSize screen;
    QRect monitor;
    QList<Strut> struts;
    QRect workArea;
};

void PrintTo(const WorkAreaCase& value, std::ostream* out)
{
    *out << value.name;
}

class WorkAreaTest : public testing::TestWithParam<WorkAreaCase> { };

TEST_P(WorkAreaTest, KeepsTheMonitorClearOfThePanelsOnIt)
{
    // Every strut is measured against the whole screen, not the monitor, and the claims of all
    // struts are pooled before WorkArea sees them.
    QList<EdgeClaim> claims;
    for (const Strut& strut : GetParam().struts)
        claims += ClaimsOf(strut, GetParam().screen);
    // E.g. leftPanel(1072) claims x 0..1071. On LeftMonitor that reaches past its right edge 2047?
    // No, past 1023, so it is passed over. On RightMonitor the left side moves to 1072, leaving
    // width 2047 - 1072 + 1 = 976.
    EXPECT_EQ(WorkArea(GetParam().monitor, claims), GetParam().workArea);
}

INSTANTIATE_TEST_SUITE_P(
    Struts, WorkAreaTest,
    testing::Values(
        WorkAreaCase { "no_panels", OneScreen, OneMonitor, {}, OneMonitor },
        WorkAreaCase { "bottom_panel", OneScreen, OneMonitor, { bottomPanel(30, 0, 1023) }, QRect(0, 0, 1024, 738) },
        WorkAreaCase { "top_and_right_panels", OneScreen, OneMonitor, { topAndRightPanels() }, QRect(0, 24, 976, 744) },
        WorkAreaCase { "left_panels_the_wider_counts",
                       OneScreen,
                       OneMonitor,
                       { leftPanel(40, 0, 767), leftPanel(64, 100, 200) },
                       QRect(64, 0, 960, 768) },
        // A short panel still keeps its whole edge clear: windows are rectangles.
        WorkAreaCase {
            "short_bottom_panel", OneScreen, OneMonitor, { bottomPanel(30, 400, 600) }, QRect(0, 0, 1024, 738) },
        WorkAreaCase { "panel_on_the_left_monitor_seen_from_the_left",
                       WideScreen,
                       LeftMonitor,
                       { bottomPanel(30, 0, 1023) },
                       QRect(0, 0, 1024, 738) },
        WorkAreaCase { "panel_on_the_left_monitor_seen_from_the_right",
                       WideScreen,
                       RightMonitor,
                       { bottomPanel(30, 0, 1023) },
                       RightMonitor },
        WorkAreaCase { "panel_at_the_bottom_of_the_smaller_monitor",
                       MixedScreen,
                       SmallMonitor,
                       { bottomPanel(256 + 30, 1280, 2303) },
                       QRect(1280, 0, 1024, 738) },
        // A left panel on the right monitor claims the whole left monitor as well; that claim is
        // meant for the right one.
        WorkAreaCase { "inner_left_panel_seen_from_the_monitor_it_spans",
                       WideScreen,
                       LeftMonitor,
                       { leftPanel(1024 + 48, 0, 767) },
                       LeftMonitor },
        WorkAreaCase { "inner_left_panel_seen_from_its_own_monitor",
                       WideScreen,
                       RightMonitor,
                       { leftPanel(1024 + 48, 0, 767) },
                       QRect(1072, 0, 976, 768) },
        WorkAreaCase {
            "a_reversed_stretch_claims_nothing", OneScreen, OneMonitor, { bottomPanel(30, 600, 400) }, OneMonitor },
        WorkAreaCase { "panels_that_leave_nothing_leave_the_monitor",
                       OneScreen,
                       OneMonitor,
                       { leftPanel(600, 0, 767),
                         [] {
                             // Only the right side and its end are set, so the stretch starts at y
                             // 0. The claim is x 424..1023, and with the left claim the area would
                             // run from 600 to 423, which is empty, so the whole monitor comes
                             // back.
                             Strut strut;
                             strut.right = 600;
                             strut.rightEndY = 767;
                             return strut;
                         }() },
                       OneMonitor }),
    [](const testing::TestParamInfo<WorkAreaCase>& row) { return std::string(row.param.name); });

} // namespace

} // namespace glowerbox
