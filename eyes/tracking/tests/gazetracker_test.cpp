/*
 * Checks GazeTracker::Step through short pointer histories. These cover the first tick's poses,
 * resting versus moving, pointers on a centre column, when a glance starts, and how a blink due on
 * the same tick takes over. They also check that two trackers given one history stay in step, and
 * that targets at the ends of the 32-bit range keep the invariants. Tests read the public counters
 * after each Step to see which path it took, and they check poses against ComputeEyePose,
 * PoseFault or TrackerFault.
 */
#include "gazetracker.h"
#include "outcomeprinting.h"
#include "trackinginvariants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace glowerbox {

namespace {

using Kind = TickOutcome::Kind;

constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Steps once per point, in order, and returns the outcomes in the same order.
std::vector<TickOutcome> StepThrough(GazeTracker& tracker, const std::vector<Point>& pointer)
{
    std::vector<TickOutcome> outcomes;
    for (const Point& point : pointer)
        outcomes.push_back(tracker.Step(point.x, point.y));
    return outcomes;
}

struct FirstTickCase {
    std::string name;
    Point pointer;
    EyePose left;
    EyePose right;
};

void PrintTo(const FirstTickCase& row, std::ostream* out)
{
    *out << row.name;
}

class FirstTickTest : public testing::TestWithParam<FirstTickCase> { };

// Tick 1 of a fresh tracker is a move unless the pointer is at (0, 0), so both eyes aim at the
// pointer itself and stillCount stays 0.
TEST_P(FirstTickTest, AimsBothEyesAtThePointer)
{
    const FirstTickCase& row = GetParam();
    GazeTracker tracker;
    const TickOutcome outcome = tracker.Step(row.pointer.x, row.pointer.y);
    EXPECT_EQ(outcome, (TickOutcome { Kind::OpenEyes, row.left, row.right }));
    EXPECT_EQ(tracker.lastTargetX, row.pointer.x);
    EXPECT_EQ(tracker.lastTargetY, row.pointer.y);
    EXPECT_EQ(tracker.stillCount, 0);
    EXPECT_EQ(tracker.ticksSinceBlink, 1);
}

// Between the eyes, at x 98 or 100, the left eye looks right and the right eye looks left.
// Straight above them, the left frame is 0 (steep up-right) and the right frame is 7 (steep
// up-left).
INSTANTIATE_TEST_SUITE_P(
    Pointers, FirstTickTest,
    testing::Values(FirstTickCase { "FarRightOnTheCentreRow", { 300, 71 }, { 10, 0, 2 }, { 10, 0, 2 } },
                    FirstTickCase { "FarLeftOnTheCentreRow", { -200, 71 }, { -10, 0, 5 }, { -10, 0, 5 } },
                    FirstTickCase { "HighAboveBetweenTheEyes", { 98, -300 }, { 0, -9, 0 }, { 0, -9, 7 } },
                    FirstTickCase { "FarBelowBetweenTheEyes", { 98, 400 }, { 0, 9, 3 }, { 0, 9, 4 } },
                    FirstTickCase { "BetweenTheEyesLookTowardEachOther", { 100, 90 }, { 7, 6, 2 }, { -7, 6, 5 } },
                    FirstTickCase { "DiagonalOfTheLeftEye", { 175, -29 }, { 7, -7, 1 }, { 4, -8, 0 } },
                    FirstTickCase { "JustPastTheDiagonal", { 175, -30 }, { 7, -7, 0 }, { 4, -8, 0 } },
                    FirstTickCase { "OneRightOfTheLeftCentre", { 76, 71 }, { 10, 0, 2 }, { -10, 0, 5 } },
                    FirstTickCase { "BottomRightCornerOfTheWindow", { 190, 218 }, { 6, 7, 3 }, { 4, 9, 3 } }),
    [](const testing::TestParamInfo<FirstTickCase>& row) { return row.param.name; });

TEST(GazeTrackerTest, PointerOnTheStartingTargetRestsButIsDrawn)
{
    // The last target starts at (0, 0), so a pointer there rests from the first tick on.
    GazeTracker tracker;
    // stillCount is already 1 after the first tick, yet poses are drawn, so resting alone does not
    // stop drawing.
    const TickOutcome expected { Kind::OpenEyes, { -7, -6, 6 }, { -8, -5, 6 } };
    EXPECT_EQ(tracker.Step(0, 0), expected);
    EXPECT_EQ(tracker.stillCount, 1);
    EXPECT_EQ(tracker.Step(0, 0), expected);
    EXPECT_EQ(tracker.stillCount, 2);
}

// Moving away and back must give the poses of (300, 200) again, not the poses kept for (-200, 71).
// The tracker keeps one pair of poses together with the target they belong to.
TEST(GazeTrackerTest, ReturningPointerGetsItsOwnPosesAgain)
{
    GazeTracker tracker;
    const TickOutcome atA { Kind::OpenEyes, { 8, 4, 2 }, { 8, 5, 2 } };
    const TickOutcome atLeft { Kind::OpenEyes, { -10, 0, 5 }, { -10, 0, 5 } };
    EXPECT_EQ(tracker.Step(300, 200), atA);
    EXPECT_EQ(tracker.Step(300, 200), atA);
    EXPECT_EQ(tracker.Step(-200, 71), atLeft);
    EXPECT_EQ(tracker.Step(300, 200), atA);
}

struct CentreColumnCase {
    std::string name;
    Point pointer;
};

void PrintTo(const CentreColumnCase& row, std::ostream* out)
{
    *out << row.name;
}

class CentreColumnTest : public testing::TestWithParam<CentreColumnCase> { };

TEST_P(CentreColumnTest, DrawsNothingButStillBecomesTheLastTarget)
{
    const Point pointer = GetParam().pointer;
    GazeTracker tracker;
    // TickOutcome {} is the NoDraw outcome: a target on either centre column draws nothing
    // whatever its y, yet it is still recorded as the last target.
    EXPECT_EQ(tracker.Step(pointer.x, pointer.y), TickOutcome {});
    EXPECT_EQ(tracker.lastTargetX, pointer.x);
    EXPECT_EQ(tracker.lastTargetY, pointer.y);

    // The same pointer again is a resting tick, not a move.
    EXPECT_EQ(tracker.Step(pointer.x, pointer.y), TickOutcome {});
    EXPECT_EQ(tracker.stillCount, 1);
    EXPECT_EQ(tracker.ticksSinceBlink, 2);
}

INSTANTIATE_TEST_SUITE_P(Columns, CentreColumnTest,
                         testing::Values(CentreColumnCase { "LeftCentre", { 75, 71 } },
                                         CentreColumnCase { "AboveTheLeftEye", { 75, -400 } },
                                         CentreColumnCase { "RightCentre", { 122, 71 } },
                                         CentreColumnCase { "BelowTheRightEye", { 122, 3000 } }),
                         [](const testing::TestParamInfo<CentreColumnCase>& row) { return row.param.name; });

// When the glance starts, for a fresh tracker whose glanceAfter is set and whose pointer
// follows the history. A fresh tracker's glance draws 41 and 18467: (+200, -81) from the pointer.
struct GlanceTimingCase {
    std::string name;
    std::int32_t glanceAfter;
    std::vector<Point> pointer;
    int glanceTick; // 0: no glance within the history
};

void PrintTo(const GlanceTimingCase& row, std::ostream* out)
{
    *out << row.name;
}

class GlanceTimingTest : public testing::TestWithParam<GlanceTimingCase> { };

TEST_P(GlanceTimingTest, GlancesAfterTheRestingTicksInARow)
{
    const GlanceTimingCase& row = GetParam();
    GazeTracker tracker;
    // glanceAfter is set before the first Step, so it governs the first glance.
    tracker.glanceAfter = row.glanceAfter;
    int tick = 0;
    for (const Point& point : row.pointer) {
        ++tick;
        const TickOutcome outcome = tracker.Step(point.x, point.y);
        // Every tick before the glance tick must leave holdCount at 0; a glance sets it to 1 on
        // the tick it starts.
        if (tick != row.glanceTick) {
            ASSERT_EQ(tracker.holdCount, 0) << "glance too early, at tick " << tick;
            continue;
        }
        ASSERT_EQ(tracker.holdCount, 1) << "no glance at tick " << tick;
        EXPECT_EQ(tracker.stillCount, 0);
        // The glance replaces the last target and restarts stillCount, and the drawn poses belong
        // to the glance point, not to the pointer.
        EXPECT_EQ(tracker.lastTargetX, point.x + 200);
        EXPECT_EQ(tracker.lastTargetY, point.y - 81);
        EXPECT_EQ(outcome,
                  (TickOutcome { Kind::OpenEyes, ComputeEyePose(point.x + 200, point.y - 81, 75),
                                 ComputeEyePose(point.x + 200, point.y - 81, 122) }));
        // Later ticks would be hold ticks, which this test leaves to others.
        return;
    }
    EXPECT_EQ(row.glanceTick, 0) << "the history ended before the expected glance";
}

// These points are one pixel apart in x or y, so each change between them is a move.
constexpr Point A { 300, 200 };
constexpr Point B { 301, 200 };
constexpr Point C { 301, 201 };

// The glance comes on the tick that would bring stillCount to glanceAfter. In ThreeRestingTicks,
// tick 1 is a move from (0, 0), ticks 2 and 3 rest, and tick 4 glances. A glanceAfter of 0 still
// waits for the first resting tick, and any move restarts the count.
INSTANTIATE_TEST_SUITE_P(
    Histories, GlanceTimingTest,
    testing::Values(GlanceTimingCase { "ThreeRestingTicks", 3, { A, A, A, A, A }, 4 },
                    GlanceTimingCase { "MoveRestartsTheCount", 3, { A, A, A, B, B, B, B, B }, 7 },
                    GlanceTimingCase { "EveryMoveRestartsTheCount", 2, { A, A, B, B, C, C, C, C }, 7 },
                    GlanceTimingCase { "ZeroGlancesOnTheFirstRestingTick", 0, { A, A, A }, 2 },
                    GlanceTimingCase { "ZeroWaitsForARestingTick", 0, { A, B, C, A, B, B }, 6 },
                    GlanceTimingCase { "OneGlancesOnTheFirstRestingTick", 1, { A, B, B }, 3 },
                    GlanceTimingCase { "PointerAtTheOriginRestsFromTheStart", 2, { { 0, 0 }, { 0, 0 }, { 0, 0 } }, 2 },
                    GlanceTimingCase { "MovingPointerNeverGlances", 1, { A, B, C, A, B, C, A }, 0 }),
    [](const testing::TestParamInfo<GlanceTimingCase>& row) { return row.param.name; });

TEST(GazeTrackerTest, GlanceOntoACentreColumnDrawsNothingButIsHeld)
{
    GazeTracker tracker;
    // Tick 1 is a move from (0, 0). With glanceAfter 1, tick 2 is the first rest and glances to
    // (-125 + 200, 300 - 81) = (75, 219).
    tracker.glanceAfter = 1;
    // 200 right of -125 is the left eye's centre column.
    const std::vector<TickOutcome> outcomes = StepThrough(tracker, { { -125, 300 }, { -125, 300 } });
    EXPECT_EQ(outcomes[0].kind, Kind::OpenEyes);
    EXPECT_EQ(outcomes[1], TickOutcome {});
    EXPECT_EQ(tracker.holdCount, 1);
    EXPECT_EQ(tracker.lastTargetX, 75);
    EXPECT_EQ(tracker.lastTargetY, 219);
}

TEST(GazeTrackerTest, BlinkDueOnAGlanceTickHidesTheGlance)
{
    GazeTracker tracker;
    tracker.glanceAfter = 3;
    // The blink wins. Tick 4 closes the eyes even though the glance also starts there; holdCount
    // becomes 1, but the last target stays on the pointer.
    tracker.blinkAfter = 4;
    const TickOutcome atPointer { Kind::OpenEyes, { 8, 4, 2 }, { 8, 5, 2 } };

    // Ticks 1 to 3 look at the pointer; tick 4 both starts the glance and blinks.
    for (int tick = 1; tick <= 3; ++tick)
        ASSERT_EQ(tracker.Step(A.x, A.y), atPointer) << "tick " << tick;
    EXPECT_EQ(tracker.Step(A.x, A.y).kind, Kind::ClosedEyes);
    EXPECT_EQ(tracker.blinkCount, 1);
    EXPECT_EQ(tracker.holdCount, 1);
    EXPECT_EQ(tracker.lastTargetX, A.x);
    EXPECT_EQ(tracker.lastTargetY, A.y);

    // Three blink ticks, then the twelve ticks of the pending hold, all drawing nothing.
    for (int tick = 5; tick <= 7; ++tick)
        ASSERT_EQ(tracker.Step(A.x, A.y), TickOutcome {}) << "tick " << tick;
    EXPECT_EQ(tracker.blinkCount, 0);
    EXPECT_EQ(tracker.holdCount, 1);
    EXPECT_EQ(tracker.blinkAfter, 25); // from 6334
    // The pending hold waits out the blink: holdCount stays 1 through ticks 5 to 7, then ticks 8
    // to 19 take it to 12 and back to 0.
    for (int tick = 8; tick <= 19; ++tick)
        ASSERT_EQ(tracker.Step(A.x, A.y), TickOutcome {}) << "tick " << tick;
    EXPECT_EQ(tracker.holdCount, 0);
    EXPECT_EQ(tracker.glanceAfter, 32); // from 26500

    // The glance point was never the last target, so the eyes are still on the pointer.
    EXPECT_EQ(tracker.Step(A.x, A.y), atPointer);
    EXPECT_EQ(tracker.stillCount, 1);
    EXPECT_EQ(tracker.ticksSinceBlink, 1);
}

// Rests for 400 ticks, then wanders for 597, each round at another spot; no randomness of its own.
Point WanderingPointer(int tick)
{
    // Each round lasts 997 ticks. Phases 0 to 399 rest at a spot chosen by the round, long enough
    // to pass the default glanceAfter of 120. Phases 400 to 996 move one pixel right per tick,
    // from x 250 to 846, so every wandering tick is a move.
    const int round = tick / 997;
    const int phase = tick % 997;
    // Spots cycle through 13 columns and 7 rows, so consecutive rounds rest at different targets.
    if (phase < 400)
        return { 40 + round % 13 * 20, 30 + round % 7 * 40 };
    return { -150 + phase, 250 - phase / 3 };
}

TEST(GazeTrackerTest, TrackersFedTheSameHistoryAgreeTickForTick)
{
    // Stepped in turn, so a random state shared between trackers would show at once.
    GazeTracker first;
    GazeTracker second;
    int blinks = 0;
    int glances = 0;
    for (int tick = 1; tick <= 20'000; ++tick) {
        const Point pointer = WanderingPointer(tick);
        // holdCount is read before Step, so a glance shows as holdCount going from 0 to 1 on this
        // tick.
        const std::int32_t holdBefore = first.holdCount;
        const TickOutcome firstOutcome = first.Step(pointer.x, pointer.y);
        const TickOutcome secondOutcome = second.Step(pointer.x, pointer.y);
        ASSERT_EQ(firstOutcome, secondOutcome) << "tick " << tick;
        ASSERT_EQ(first.ticksSinceBlink, second.ticksSinceBlink) << "tick " << tick;
        ASSERT_EQ(first.stillCount, second.stillCount) << "tick " << tick;
        ASSERT_EQ(first.blinkAfter, second.blinkAfter) << "tick " << tick;
        ASSERT_EQ(first.glanceAfter, second.glanceAfter) << "tick " << tick;
        blinks += firstOutcome.kind == Kind::ClosedEyes;
        glances += holdBefore == 0 && first.holdCount == 1;
    }
    // Otherwise the comparison above would prove little.
    EXPECT_GT(blinks, 100);
    EXPECT_GT(glances, 50);
}

struct ExtremeCase {
    std::string name;
    Point pointer;
    Point glance; // the first glance, from 41 and 18467, held to the 32-bit range
};

void PrintTo(const ExtremeCase& row, std::ostream* out)
{
    *out << row.name;
}

class ExtremeCoordinatesTest : public testing::TestWithParam<ExtremeCase> { };

TEST_P(ExtremeCoordinatesTest, GlancesWithinRangeAndKeepsTheInvariants)
{
    const ExtremeCase& row = GetParam();
    GazeTracker tracker;
    // With glanceAfter 1, tick 1 is a move and tick 2 rests and glances, so row.glance is checked
    // right after tick 2.
    tracker.glanceAfter = 1;
    tracker.Step(row.pointer.x, row.pointer.y);
    tracker.Step(row.pointer.x, row.pointer.y);
    ASSERT_EQ(tracker.holdCount, 1);
    EXPECT_EQ(tracker.lastTargetX, row.glance.x);
    EXPECT_EQ(tracker.lastTargetY, row.glance.y);

    // Rest on the extreme and jump across the whole range, through blinks and many glances.
    const Point opposite { row.pointer.x < 0 ? Highest : Lowest, row.pointer.y < 0 ? Highest : Lowest };
    for (int tick = 3; tick <= 3000; ++tick) {
        const Point pointer = tick % 50 == 0 ? opposite : row.pointer;
        const TickOutcome outcome = tracker.Step(pointer.x, pointer.y);
        ASSERT_EQ(TrackerFault(tracker), nullptr) << "tick " << tick;
        if (outcome.kind != Kind::OpenEyes)
            continue;
        for (const auto& [pose, column] : { std::pair { outcome.left, GazeTracker::LeftEyeCentreX },
                                            std::pair { outcome.right, GazeTracker::RightEyeCentreX } }) {
            // Poses are checked against lastTarget, which is where the tracker aimed on this tick,
            // either the pointer or a glance point.
            ASSERT_EQ(PoseFault(pose, tracker.lastTargetX, tracker.lastTargetY, column, AnyTargetOffsetYLimit), nullptr)
                << "tick " << tick << ", column " << column;
        }
    }
}

// Glance targets that would leave the range are held at its ends: Highest + 200 stays Highest and
// Lowest - 81 stays Lowest. In NearlyRightNearlyTop, Highest - 100 + 200 and Lowest + 50 - 81 are
// held in the same way.
INSTANTIATE_TEST_SUITE_P(
    Corners, ExtremeCoordinatesTest,
    testing::Values(ExtremeCase { "RightTop", { Highest, Lowest }, { Highest, Lowest } },
                    ExtremeCase { "LeftBottom", { Lowest, Highest }, { Lowest + 200, Highest - 81 } },
                    ExtremeCase { "LeftTop", { Lowest, Lowest }, { Lowest + 200, Lowest } },
                    ExtremeCase { "RightBottom", { Highest, Highest }, { Highest, Highest - 81 } },
                    ExtremeCase { "NearlyRightNearlyTop", { Highest - 100, Lowest + 50 }, { Highest, Lowest } }),
    [](const testing::TestParamInfo<ExtremeCase>& row) { return row.param.name; });

} // namespace

} // namespace glowerbox
