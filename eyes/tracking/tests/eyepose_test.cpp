/*
 * Checks the pure geometry under the tracker. ClassifyGaze picks one of eight eyeball frames from
 * an angle and the signs of the target's offset, and ComputeEyePose turns a target and an eye's
 * centre column into an offset and a frame. Table rows pin the boundaries: the diagonal, the
 * centre row and the 32-bit extremes. Grid sweeps run every pose through PoseFault from the shared
 * invariants. Each row's name doubles as its gtest name, through the generator lambda and PrintTo.
 */
#include "eyepose.h"
#include "outcomeprinting.h"
#include "trackinginvariants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>

namespace glowerbox {

namespace {

// Centre columns of the two eyes; a target's x is measured from one of these, and its y from the
// shared centre row, 71.
constexpr std::int32_t Left = GazeTracker::LeftEyeCentreX;
constexpr std::int32_t Right = GazeTracker::RightEyeCentreX;
// Ends of the 32-bit range, used to probe targets as far from the eyes as an int32 allows.
constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();

// angle is a magnitude in radians and the signs give the quadrant, with signY -1 for a target
// above the eye. gaze is the expected frame: 0 to 3 on the right side going from up to down, then
// 4 to 7 on the left side going from down to up.
struct GazeCase {
    std::string name;
    double angle;
    std::int32_t signX;
    std::int32_t signY;
    std::int32_t gaze;
};

// gtest prints a failing parameter with PrintTo; the name is enough to find the row.
void PrintTo(const GazeCase& row, std::ostream* out)
{
    *out << row.name;
}

class ClassifyGazeTest : public testing::TestWithParam<GazeCase> { };

TEST_P(ClassifyGazeTest, PicksTheFrameForTheDirection)
{
    const GazeCase& row = GetParam();
    EXPECT_EQ(ClassifyGaze(row.angle, row.signX, row.signY), row.gaze);
}

// The rows fix the steep/shallow boundary at 0.79 radians: 0.79 itself is steep and 0.7899999 is
// shallow, so the exact diagonal, pi/4 (about 0.785), falls on the shallow side. A zero angle with
// signY +1 gives frame 2, so a horizontal target counts as below.
INSTANTIATE_TEST_SUITE_P(
    Directions, ClassifyGazeTest,
    testing::Values(GazeCase { "SteepUpRight", 1.2, +1, -1, 0 }, GazeCase { "ShallowUpRight", 0.3, +1, -1, 1 },
                    GazeCase { "ShallowDownRight", 0.3, +1, +1, 2 }, GazeCase { "SteepDownRight", 1.2, +1, +1, 3 },
                    GazeCase { "SteepDownLeft", 1.2, -1, +1, 4 }, GazeCase { "ShallowDownLeft", 0.3, -1, +1, 5 },
                    GazeCase { "ShallowUpLeft", 0.3, -1, -1, 6 }, GazeCase { "SteepUpLeft", 1.2, -1, -1, 7 },
                    GazeCase { "HorizontalIsShallow", 0.0, +1, +1, 2 },
                    GazeCase { "ThresholdItselfIsSteep", 0.79, -1, -1, 7 },
                    GazeCase { "JustBelowThresholdIsShallow", 0.7899999, -1, -1, 6 },
                    GazeCase { "ExactDiagonalIsShallow", std::numbers::pi / 4, +1, -1, 1 },
                    GazeCase { "NearlyVerticalIsSteep", std::numbers::pi / 2 - 1e-9, -1, +1, 4 }),
    [](const testing::TestParamInfo<GazeCase>& row) { return row.param.name; });

// pose is the expected horizontal offset, vertical offset and frame, in that order.
struct PoseCase {
    std::string name;
    std::int32_t targetX;
    std::int32_t targetY;
    std::int32_t centreColumn;
    EyePose pose;
};

void PrintTo(const PoseCase& row, std::ostream* out)
{
    *out << row.name;
}

class ComputeEyePoseTest : public testing::TestWithParam<PoseCase> { };

TEST_P(ComputeEyePoseTest, ShiftsTheEyeballTowardTheTarget)
{
    const PoseCase& row = GetParam();
    EXPECT_EQ(ComputeEyePose(row.targetX, row.targetY, row.centreColumn), row.pose);
}

// Example: (175, -29) seen from the left eye at (75, 71) is 100 across and 100 up, an exact
// diagonal, so the row expects 7 on each axis and frame 1. One more pixel up makes the angle
// steeper than 0.79, giving frame 0. Offsets stay whole and within 10: the nearly vertical row
// expects -9, while rows at the 32-bit extremes reach exactly 10 or -10.
INSTANTIATE_TEST_SUITE_P(Targets, ComputeEyePoseTest,
                         testing::Values(
                             // 100 right of the left centre: 100 above is the exact diagonal, 101 above is steep.
                             PoseCase { "DiagonalUpRightIsShallow", 175, -29, Left, { 7, -7, 1 } },
                             PoseCase { "OneMoreAboveIsSteep", 175, -30, Left, { 7, -7, 0 } },
                             PoseCase { "DiagonalUpLeftIsShallow", -25, -29, Left, { -7, -7, 6 } },
                             PoseCase { "OneMoreAboveLeftIsSteep", -25, -30, Left, { -7, -7, 7 } },
                             PoseCase { "DiagonalDownRightIsShallow", 175, 171, Left, { 7, 7, 2 } },
                             PoseCase { "OneMoreBelowIsSteep", 175, 172, Left, { 7, 7, 3 } },
                             PoseCase { "CentreRowCountsAsBelowOnTheRight", 300, 71, Right, { 10, 0, 2 } },
                             PoseCase { "CentreRowCountsAsBelowOnTheLeft", -300, 71, Right, { -10, 0, 5 } },
                             PoseCase { "OneColumnLeftOfTheCentre", 121, 71, Right, { -10, 0, 5 } },
                             PoseCase { "NearlyStraightUpStaysBelowTen", 76, -2000, Left, { 0, -9, 0 } },
                             PoseCase { "FarRightOfThe32BitRange", Highest, 71, Left, { 10, 0, 2 } },
                             PoseCase { "FarLeftOfThe32BitRange", Lowest, 71, Right, { -10, 0, 5 } },
                             PoseCase { "BottomRightCornerOfThe32BitRange", Highest, Highest, Right, { 7, 7, 2 } },
                             PoseCase { "TopLeftCornerOfThe32BitRange", Lowest, Lowest, Left, { -7, -7, 6 } },
                             // Two billion pixels up or down and one across: sin(angle) rounds to exactly 1.
                             PoseCase { "TopOfThe32BitRange", 76, Lowest, Left, { 0, -10, 0 } },
                             PoseCase { "BottomOfThe32BitRange", 121, Highest, Right, { 0, 10, 4 } }),
                         [](const testing::TestParamInfo<PoseCase>& row) { return row.param.name; });

// The loop runs in 64 bits so that the counter can step past the 32-bit maximum after the last row
// without overflowing. offsetYLimit is passed on to PoseFault.
struct GridCase {
    std::string name;
    std::int64_t from;
    std::int64_t to;
    std::int64_t step;
    std::int32_t offsetYLimit;
};

void PrintTo(const GridCase& row, std::ostream* out)
{
    *out << row.name;
}

class PoseGridTest : public testing::TestWithParam<GridCase> { };

TEST_P(PoseGridTest, EveryTargetKeepsThePoseInvariants)
{
    const GridCase& grid = GetParam();
    // For Whole32BitRange, a step of 16'777'259 fits 256 values per axis between Lowest and
    // Highest, so 65,536 targets for each column.
    for (std::int64_t y = grid.from; y <= grid.to; y += grid.step) {
        for (std::int64_t x = grid.from; x <= grid.to; x += grid.step) {
            const auto targetX = static_cast<std::int32_t>(x);
            const auto targetY = static_cast<std::int32_t>(y);
            for (const std::int32_t column : { Left, Right }) {
                // A target on the eye's own centre column is skipped; the tracker draws nothing
                // for such targets, as CentreColumnTest expects.
                if (targetX == column)
                    continue;
                const EyePose pose = ComputeEyePose(targetX, targetY, column);
                const char* fault = PoseFault(pose, targetX, targetY, column, grid.offsetYLimit);
                // ASSERT stops at the first bad target, so one fault does not flood the log with a
                // whole grid.
                ASSERT_EQ(fault, nullptr)
                    << "target (" << x << ", " << y << "), column " << column << ": " << testing::PrintToString(pose);
            }
        }
    }
}

// The first grid covers every pixel near the eyes, 801 by 801, and the others thin out with
// distance. Only the whole-range grid uses the limit for any target; the rest keep the on-screen
// limit.
INSTANTIATE_TEST_SUITE_P(
    Grids, PoseGridTest,
    testing::Values(GridCase { "EveryPixelAroundTheEyes", -300, 500, 1, OnScreenOffsetYLimit },
                    GridCase { "AcrossABigDesktop", -8000, 8000, 23, OnScreenOffsetYLimit },
                    GridCase { "FarOffScreen", -10'000'000, 10'000'000, 99991, OnScreenOffsetYLimit },
                    GridCase { "Whole32BitRange", Lowest, Highest, 16'777'259, AnyTargetOffsetYLimit }),
    [](const testing::TestParamInfo<GridCase>& row) { return row.param.name; });

} // namespace

} // namespace glowerbox
