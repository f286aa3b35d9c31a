#include "qtglobalposition.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace glowerbox {

namespace {

// Screens as Qt 6.4 shows them on X11 (a probe printed QScreen::geometry() and
// devicePixelRatio()). Each keeps its top-left corner in X's pixels and shrinks about it.
const std::vector<ScaledScreen> Unscaled { { QRect(0, 0, 2048, 768), 1 } };
const std::vector<ScaledScreen> WholeAtTwo { { QRect(0, 0, 1024, 384), 2 } }; // QT_SCALE_FACTOR=2
const std::vector<ScaledScreen> WholeAtOneAndAHalf { { QRect(0, 0, 1365, 512), 1.5 } }; // Xft.dpi 144
const std::vector<ScaledScreen> WholeAtOneAndAQuarter { { QRect(0, 0, 1638, 614), 1.25 } }; // Xft.dpi 120
// Two 1024 x 768 monitors side by side, the right one at 2 (QT_SCREEN_SCALE_FACTORS "1;2").
const std::vector<ScaledScreen> RightAtTwo { { QRect(0, 0, 1024, 768), 1 }, { QRect(1024, 0, 512, 384), 2 } };
// The same at 1.5 each: 1024 / 1.5 rounds up to 683, and 683 x 1.5 reaches past the edge.
const std::vector<ScaledScreen> BothAtOneAndAHalf { { QRect(0, 0, 683, 512), 1.5 }, { QRect(1024, 0, 683, 512), 1.5 } };
// Stacked, the lower one at 2.
const std::vector<ScaledScreen> LowerAtTwo { { QRect(0, 0, 1024, 768), 1 }, { QRect(0, 768, 512, 384), 2 } };
// A 1280 x 1024 primary at 2 beside a 1024 x 768 monitor at 1: below the small one no monitor
// shows x 1280..2303, y 768..1023.
const std::vector<ScaledScreen> MixedPrimaryAtTwo { { QRect(0, 0, 640, 512), 2 }, { QRect(1280, 0, 1024, 768), 1 } };

struct Conversion {
    const char* name;
    std::vector<ScaledScreen> screens;
    QPoint rootPixel;
    QPoint qtPosition;
};

void PrintTo(const Conversion& value, std::ostream* out)
{
    *out << value.name;
}

class QtGlobalPositionTest : public testing::TestWithParam<Conversion> { };

TEST_P(QtGlobalPositionTest, IsWhereQCursorPutsThePointer)
{
    EXPECT_EQ(QtGlobalPosition(GetParam().rootPixel, GetParam().screens), GetParam().qtPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, QtGlobalPositionTest,
    testing::Values(
        Conversion { "unscaled", Unscaled, { 1500, 300 }, { 1500, 300 } },
        Conversion { "no_screens_known", {}, { 1500, 300 }, { 1500, 300 } },
        Conversion { "whole_screen_at_two", WholeAtTwo, { 1500, 300 }, { 750, 150 } },
        // Qt rounds halves up.
        Conversion { "at_two_odd_pixels_round_up", WholeAtTwo, { 3, 5 }, { 2, 3 } },
        Conversion { "at_one_and_a_half", WholeAtOneAndAHalf, { 1500, 300 }, { 1000, 200 } },
        Conversion { "at_one_and_a_half_last_pixel", WholeAtOneAndAHalf, { 2047, 767 }, { 1365, 511 } },
        Conversion { "at_one_and_a_quarter", WholeAtOneAndAQuarter, { 1001, 299 }, { 801, 239 } },
        Conversion { "unscaled_monitor_beside_a_scaled_one", RightAtTwo, { 1000, 300 }, { 1000, 300 } },
        Conversion { "scaled_monitor_beside_an_unscaled_one", RightAtTwo, { 1500, 300 }, { 1262, 150 } },
        Conversion { "first_pixel_of_the_scaled_monitor", RightAtTwo, { 1024, 0 }, { 1024, 0 } },
        Conversion { "last_pixel_before_the_scaled_monitor", RightAtTwo, { 1023, 767 }, { 1023, 767 } },
        Conversion { "rounded_size_reaches_into_the_neighbour", BothAtOneAndAHalf, { 1024, 10 }, { 1024, 7 } },
        Conversion { "last_pixel_of_a_rounded_up_monitor", BothAtOneAndAHalf, { 1023, 10 }, { 682, 7 } },
        Conversion { "right_of_two_at_one_and_a_half", BothAtOneAndAHalf, { 1500, 300 }, { 1341, 200 } },
        Conversion { "lower_monitor_at_two", LowerAtTwo, { 100, 1000 }, { 50, 884 } },
        Conversion { "on_no_monitor_the_primary_converts", MixedPrimaryAtTwo, { 2000, 900 }, { 1000, 450 } },
        Conversion { "unscaled_monitor_beside_a_scaled_primary", MixedPrimaryAtTwo, { 2000, 300 }, { 2000, 300 } }),
    [](const testing::TestParamInfo<Conversion>& row) { return std::string(row.param.name); });

} // namespace

} // namespace glowerbox
