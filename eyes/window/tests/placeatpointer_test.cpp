/*
 * Checks which corner of the window PlaceAtPointer puts on the pointer, for pointers on either
 * side of its thresholds.
 */
#include "placeatpointer.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Placement {
    const char* name;
    QPoint pointer;
    QPoint corner;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Placement& value, std::ostream* out)
{
    *out << value.name;
}

class PlaceAtPointerTest : public testing::TestWithParam<Placement> {};

TEST_P(PlaceAtPointerTest, PutsTheMatchingCornerOnThePointer)
{
    // For example, a pointer just past 540 across and 400 down moves the corner left by 191 and up
    // by 219, so 541 gives 350 and 401 gives 182. The last case shows the result is not clamped to
    // a screen.
    EXPECT_EQ(PlaceAtPointer(GetParam().pointer), GetParam().corner);
}

// The thresholds themselves still count as the top-left quarter.
INSTANTIATE_TEST_SUITE_P(
    Examples, PlaceAtPointerTest,
    testing::Values(Placement {"top_left", {100, 100}, {100, 100}},
                    Placement {"on_both_thresholds", {540, 400}, {540, 400}},
                    Placement {"just_past_both", {541, 401}, {350, 182}},
                    Placement {"bottom_right", {800, 600}, {609, 381}},
                    Placement {"bottom_right_at_600_500", {600, 500}, {409, 281}},
                    Placement {"top_right", {900, 10}, {709, 10}},
                    Placement {"bottom_left", {10, 700}, {10, 481}},
                    Placement {"beyond_a_small_screen", {2000, 1500}, {1809, 1281}}),
    [](const testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}
