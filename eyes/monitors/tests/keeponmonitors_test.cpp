/*
 * Checks KeepOnMonitors against a table of rows. Each row gives the monitors, the top-left corner
 * of a window of EyeGeometry::PictureSize, and the corner it should end at. A window that is
 * already seen whole, even across two monitors or exactly touching an edge, stays where it is. Any
 * other window moves onto the monitor that shows most of it, or onto the nearest monitor. A window
 * larger than its monitor goes to that monitor's corner, and with no monitors the corner is
 * returned unchanged.
 */
#include "eyegeometry.h"
#include "keeponmonitors.h"

#include <gtest/gtest.h>

#include <ostream>

namespace glowerbox {

namespace {

// Right starts at the first column past Left, and Below at the first row past it, so each pair
// shares an edge with no gap.
const QRect Left(0, 0, 1024, 768);
const QRect Right(1024, 0, 1024, 768);
const QRect Below(0, 768, 1024, 768);

// One table row: its name for output, the monitors, the window's corner before, and the corner
// KeepOnMonitors should return.
struct Keeping {
    const char* name;
    QList<QRect> monitors;
    QPoint corner;
    QPoint kept;
};

// Googletest finds this by argument-dependent lookup, so a failing row prints its name.
void PrintTo(const Keeping& value, std::ostream* out)
{
    *out << value.name;
}

class KeepOnMonitorsTest : public testing::TestWithParam<Keeping> { };

TEST_P(KeepOnMonitorsTest, BringsAWindowThatIsNotSeenWholeOntoOneMonitor)
{
    // E.g. its_monitor_gone: at x 1500 nothing shows the window, so it moves to x 833, the
    // rightmost place that keeps it whole on Left.
    EXPECT_EQ(KeepOnMonitors(QRect(GetParam().corner, EyeGeometry::PictureSize), GetParam().monitors), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, KeepOnMonitorsTest,
    testing::Values(Keeping { "wholly_on_a_monitor_stays", { Left, Right }, { 1500, 300 }, { 1500, 300 } },
                    Keeping { "astride_two_monitors_stays", { Left, Right }, { 950, 300 }, { 950, 300 } },
                    Keeping { "on_the_touching_pixels_stays", { Left }, { 833, 549 }, { 833, 549 } },
                    Keeping { "its_monitor_gone", { Left }, { 1500, 300 }, { 833, 300 } },
                    Keeping { "half_on_a_remaining_monitor", { Left }, { 950, 300 }, { 833, 300 } },
                    Keeping { "far_below_all_monitors", { Left, Right }, { 1200, 2000 }, { 1200, 549 } },
                    Keeping { "beyond_the_left_edge", { Left }, { -150, 100 }, { 0, 100 } },
                    // The monitor that shows most of it takes it, though its corner is on another.
                    Keeping { "most_of_it_on_the_lower_monitor", { Left, Below }, { 1000, 700 }, { 833, 768 } },
                    Keeping { "screen_shrunk_below_it", { QRect(0, 0, 800, 600) }, { 700, 500 }, { 609, 381 } },
                    Keeping { "monitor_smaller_than_the_window", { QRect(0, 0, 160, 200) }, { 300, 300 }, { 0, 0 } },
                    Keeping { "no_monitors_known", {}, { 5000, 5000 }, { 5000, 5000 } }),
    [](const testing::TestParamInfo<Keeping>& row) { return std::string(row.param.name); });

} // namespace

} // namespace glowerbox
