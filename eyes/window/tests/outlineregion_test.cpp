/*
 * Checks the head and plate outlines in two ways. Sample points must fall inside or outside each
 * outline. Whole-region checks confirm that both fit the 191 x 219 window, that the two agree
 * above the jaw, and that the plate covers the head.
 */
#include "outlineregion.h"

#include <gtest/gtest.h>

#include <ostream>

namespace glowerbox {

namespace {

// Built once at static initialisation and shared read-only by every test below.
const QRegion head = OutlineRegion(HeadShape);
const QRegion plate = OutlineRegion(PlateShape);

// One sample point and the side of each outline it must lie on; its name is also the test's name.
struct Probe {
    const char* name;
    QPoint point;
    bool insideHead;
    bool insidePlate;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Probe& value, std::ostream* out)
{
    *out << value.name;
}

class OutlineProbe : public testing::TestWithParam<Probe> { };

TEST_P(OutlineProbe, LiesOnTheExpectedSideOfEachOutline)
{
    const Probe& probe = GetParam();
    EXPECT_EQ(head.contains(probe.point), probe.insideHead);
    EXPECT_EQ(plate.contains(probe.point), probe.insidePlate);
}

// The scroll probe at y 190 lies below the head's bottom row, 164, but inside the plate, so it is
// the only probe where the two outlines differ.
INSTANTIATE_TEST_SUITE_P(Points, OutlineProbe,
                         testing::Values(Probe { "face", { 95, 100 }, true, true },
                                         Probe { "scroll_below_the_chin", { 95, 190 }, false, true },
                                         Probe { "left_eye_centre", { 75, 71 }, true, true },
                                         Probe { "right_eye_centre", { 122, 71 }, true, true },
                                         Probe { "left_horn", { 35, 10 }, true, true },
                                         Probe { "right_horn", { 142, 10 }, true, true },
                                         Probe { "between_the_horns_above_the_head", { 95, 5 }, false, false },
                                         Probe { "top_left_corner", { 0, 0 }, false, false },
                                         Probe { "top_right_corner", { 190, 0 }, false, false },
                                         Probe { "bottom_left_corner", { 0, 218 }, false, false },
                                         Probe { "bottom_right_corner", { 190, 218 }, false, false }),
                         [](const testing::TestParamInfo<Probe>& row) { return std::string(row.param.name); });

TEST(Outlines, StayWithinTheWindowAndDifferOnlyBelowTheJaw)
{
    const QRect window(0, 0, 191, 219);
    EXPECT_TRUE(window.contains(head.boundingRect()));
    EXPECT_TRUE(window.contains(plate.boundingRect()));
    EXPECT_EQ(head.boundingRect().bottom(), 164);
    // The plate reaches at least row 216, close to the window's last row of 218, while the head
    // stops at 164.
    EXPECT_GE(plate.boundingRect().bottom(), 216);
    // Above the jaw's right end the two outlines cut the same shape.
    const QRect aboveTheJaw(0, 0, 191, 150);
    EXPECT_EQ(head & aboveTheJaw, plate & aboveTheJaw);
    // The plate shape holds everything the head shape does.
    EXPECT_TRUE((head - plate).isEmpty());
}

} // namespace

} // namespace glowerbox
