#include "eyegeometry.h"
#include "placeatpointer.h"

#include <gtest/gtest.h>

#include <ostream>

namespace glowerbox {

namespace {

const QList<QRect> OneMonitor { QRect(0, 0, 1024, 768) };
const QList<QRect> SideBySide { QRect(0, 0, 1024, 768), QRect(1024, 0, 1024, 768) };
const QList<QRect> Stacked { QRect(0, 0, 1024, 768), QRect(0, 768, 1024, 768) };
// A 1280 x 1024 monitor beside a 1024 x 768 one: below the small one no monitor shows
// x 1280..2303, y 768..1023 of the screen.
const QList<QRect> Mixed { QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768) };
// The primary monitor on the right, so the other has negative coordinates.
const QList<QRect> LeftOfPrimary { QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024) };

struct Placement {
    const char* name;
    QList<QRect> monitors;
    QPoint pointer;
    QPoint corner;
    QList<QRect> workAreas = {};
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Placement& value, std::ostream* out)
{
    *out << value.name;
}

class PlaceAtPointerTest : public testing::TestWithParam<Placement> { };

TEST_P(PlaceAtPointerTest, PutsTheWindowOnThePointersMonitor)
{
    EXPECT_EQ(PlaceAtPointer(GetParam().pointer, GetParam().monitors, GetParam().workAreas), GetParam().corner);
}

// On one monitor at the origin the thresholds count from the screen's corner, as they
// always did; they themselves still count as the top-left quarter.
INSTANTIATE_TEST_SUITE_P(
    OneMonitor, PlaceAtPointerTest,
    testing::Values(Placement { "top_left", OneMonitor, { 100, 100 }, { 100, 100 } },
                    Placement { "on_both_thresholds", OneMonitor, { 540, 400 }, { 540, 400 } },
                    Placement { "just_past_both", OneMonitor, { 541, 401 }, { 350, 182 } },
                    Placement { "bottom_right", OneMonitor, { 800, 600 }, { 609, 381 } },
                    Placement { "bottom_right_at_600_500", OneMonitor, { 600, 500 }, { 409, 281 } },
                    Placement { "top_right", OneMonitor, { 900, 10 }, { 709, 10 } },
                    Placement { "bottom_left", OneMonitor, { 10, 700 }, { 10, 481 } },
                    Placement { "top_left_pixel", OneMonitor, { 0, 0 }, { 0, 0 } },
                    Placement { "bottom_right_pixel", OneMonitor, { 1023, 767 }, { 832, 548 } },
                    // A monitor smaller than the thresholds assume: pushed back inside.
                    Placement {
                        "small_monitor_right_and_bottom_edges", { QRect(0, 0, 640, 480) }, { 530, 390 }, { 449, 261 } },
                    Placement { "monitor_smaller_than_the_window", { QRect(0, 0, 160, 200) }, { 100, 150 }, { 0, 0 } },
                    Placement { "no_monitors_known", {}, { 2000, 1500 }, { 1809, 1281 } }),
    [](const testing::TestParamInfo<Placement>& row) { return std::string(row.param.name); });

// Each monitor counts the thresholds from its own corner. Before, (1030, 300) opened at
// x 839..1030 on the left monitor, (1100, 100) across both and (300, 805) on the upper one.
INSTANTIATE_TEST_SUITE_P(
    SeveralMonitors, PlaceAtPointerTest,
    testing::Values(
        Placement { "side_by_side_left_edge_of_the_right_monitor", SideBySide, { 1030, 300 }, { 1030, 300 } },
        Placement { "side_by_side_top_of_the_right_monitor", SideBySide, { 1100, 100 }, { 1100, 100 } },
        Placement { "side_by_side_right_monitor_on_its_thresholds", SideBySide, { 1564, 400 }, { 1564, 400 } },
        Placement { "side_by_side_right_monitor_past_its_thresholds", SideBySide, { 1565, 401 }, { 1374, 182 } },
        Placement { "side_by_side_right_monitor_bottom_right_pixel", SideBySide, { 2047, 767 }, { 1856, 548 } },
        Placement { "side_by_side_left_monitor_at_the_shared_edge", SideBySide, { 1023, 300 }, { 832, 300 } },
        Placement { "stacked_top_of_the_lower_monitor", Stacked, { 300, 805 }, { 300, 805 } },
        Placement { "stacked_bottom_of_the_lower_monitor", Stacked, { 300, 1535 }, { 300, 1316 } },
        Placement { "stacked_upper_monitor_at_the_shared_edge", Stacked, { 300, 767 }, { 300, 548 } },
        Placement { "mixed_bottom_right_of_the_large_monitor", Mixed, { 1279, 1023 }, { 1088, 804 } },
        Placement { "mixed_bottom_left_of_the_small_monitor", Mixed, { 1285, 760 }, { 1285, 541 } },
        Placement { "mixed_bottom_right_of_the_small_monitor", Mixed, { 2303, 767 }, { 2112, 548 } },
        // Where no monitor shows the pointer, the nearest monitor takes the window.
        Placement { "mixed_unshown_area_nearest_the_small_monitor", Mixed, { 1500, 900 }, { 1500, 549 } },
        Placement { "mixed_unshown_area_nearest_the_large_monitor", Mixed, { 1290, 1020 }, { 1089, 801 } },
        Placement { "left_of_the_primary_negative_coordinates", LeftOfPrimary, { -10, 500 }, { -201, 281 } },
        Placement { "left_of_the_primary_its_left_edge", LeftOfPrimary, { -1280, 1023 }, { -1280, 804 } }),
    [](const testing::TestParamInfo<Placement>& row) { return std::string(row.param.name); });

// Panels keep the window off them: it is pushed back inside the work area of the pointer's
// monitor, while the thresholds still count from the monitor's own corner.
INSTANTIATE_TEST_SUITE_P(
    WorkAreas, PlaceAtPointerTest,
    testing::Values(
        Placement { "panel_along_the_bottom", OneMonitor, { 10, 750 }, { 10, 519 }, { QRect(0, 0, 1024, 738) } },
        Placement { "panel_along_the_top", OneMonitor, { 10, 5 }, { 10, 24 }, { QRect(0, 24, 1024, 744) } },
        Placement { "panel_along_the_left", OneMonitor, { 20, 300 }, { 48, 300 }, { QRect(48, 0, 976, 768) } },
        Placement { "panel_along_the_right", OneMonitor, { 1020, 300 }, { 785, 300 }, { QRect(0, 0, 976, 768) } },
        Placement {
            "clear_of_the_panel_nothing_moves", OneMonitor, { 300, 300 }, { 300, 300 }, { QRect(0, 0, 1024, 738) } },
        // The panel on the right monitor only: the left one keeps its whole height.
        Placement { "panel_on_the_other_monitor",
                    SideBySide,
                    { 10, 750 },
                    { 10, 531 },
                    { QRect(0, 0, 1024, 768), QRect(1024, 0, 1024, 738) } },
        Placement { "panel_on_the_pointers_monitor",
                    SideBySide,
                    { 1034, 750 },
                    { 1034, 519 },
                    { QRect(0, 0, 1024, 768), QRect(1024, 0, 1024, 738) } },
        // Work areas that do not match the monitors one for one are not used.
        Placement {
            "work_areas_not_one_for_each_monitor", SideBySide, { 10, 750 }, { 10, 531 }, { QRect(0, 0, 1024, 738) } }),
    [](const testing::TestParamInfo<Placement>& row) { return std::string(row.param.name); });

struct Layout {
    const char* name;
    QList<QRect> monitors;
};

void PrintTo(const Layout& value, std::ostream* out)
{
    *out << value.name;
}

class PlaceAtPointerLayout : public testing::TestWithParam<Layout> { };

// Pointer positions all over every monitor, its edges included: the window lies wholly on
// the pointer's monitor and touches the pointer (a window whose bottom-right corner is at
// the pointer ends one pixel short of it).
TEST_P(PlaceAtPointerLayout, KeepsTheWindowOnThePointersMonitorUnderThePointer)
{
    constexpr int step = 31;
    for (const QRect& monitor : GetParam().monitors) {
        for (int x = monitor.left(); x <= monitor.right() + step - 1; x += step) {
            for (int y = monitor.top(); y <= monitor.bottom() + step - 1; y += step) {
                const QPoint pointer(std::min(x, monitor.right()), std::min(y, monitor.bottom()));
                const QRect window(PlaceAtPointer(pointer, GetParam().monitors), EyeGeometry::PictureSize);
                ASSERT_TRUE(monitor.contains(window)) << "pointer " << pointer.x() << "," << pointer.y()
                                                      << " window at " << window.x() << "," << window.y();
                ASSERT_TRUE(window.adjusted(0, 0, 1, 1).contains(pointer))
                    << "pointer " << pointer.x() << "," << pointer.y();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlaceAtPointerLayout,
                         testing::Values(Layout { "one_monitor", OneMonitor }, Layout { "side_by_side", SideBySide },
                                         Layout { "stacked", Stacked }, Layout { "mixed", Mixed },
                                         Layout { "left_of_the_primary", LeftOfPrimary }),
                         [](const testing::TestParamInfo<Layout>& row) { return std::string(row.param.name); });

} // namespace

} // namespace glowerbox
