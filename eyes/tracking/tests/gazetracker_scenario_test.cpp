/*
 * Replays one fixed history through a fresh GazeTracker and checks its public counters at chosen
 * ticks. EyeRandom starts from the same sequence every time, so the glance points and the lengths
 * drawn after them follow from the draws named in the checkpoint names. Each checkpoint reruns the
 * history from tick 1, so the rows do not depend on one another. A second test walks every tick
 * and checks only the kind of outcome.
 */
#include "gazetracker.h"
#include "outcomeprinting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

// A fresh tracker with the pointer held still at (300, 200) for 145 ticks: the first glance,
// its hold, the first blink and the start of the second glance, tick by tick.

namespace glowerbox {

namespace {

using Kind = TickOutcome::Kind;

constexpr std::int32_t PointerX = 300;
constexpr std::int32_t PointerY = 200;
// Poses of (300, 200) from each eye: the right eye is nearer in x and the angle is steeper, so its
// y offset is one larger.
constexpr EyePose LeftAtPointer { 8, 4, 2 };
constexpr EyePose RightAtPointer { 8, 5, 2 };

// The expected outcome and public state after tick calls of Step; the field order follows the row
// comment in the instantiation.
struct Checkpoint {
    std::string name;
    int tick;
    TickOutcome outcome;
    std::int32_t stillCount;
    std::int32_t holdCount;
    std::int32_t blinkCount;
    std::int32_t ticksSinceBlink;
    std::int32_t glanceAfter;
    std::int32_t blinkAfter;
    std::int32_t lastTargetX;
    std::int32_t lastTargetY;
};

void PrintTo(const Checkpoint& row, std::ostream* out)
{
    *out << row.name;
}

class StillPointerTest : public testing::TestWithParam<Checkpoint> { };

TEST_P(StillPointerTest, ReachesTheStateOfTheTick)
{
    const Checkpoint& expected = GetParam();
    GazeTracker tracker;
    TickOutcome outcome;
    for (int tick = 1; tick <= expected.tick; ++tick)
        outcome = tracker.Step(PointerX, PointerY);

    EXPECT_EQ(outcome.kind, expected.outcome.kind);
    // Poses are compared only for OpenEyes, because the Closed and NoDraw rows carry empty poses.
    if (expected.outcome.kind == Kind::OpenEyes) {
        EXPECT_EQ(outcome.left, expected.outcome.left);
        EXPECT_EQ(outcome.right, expected.outcome.right);
    }
    EXPECT_EQ(tracker.stillCount, expected.stillCount);
    EXPECT_EQ(tracker.holdCount, expected.holdCount);
    EXPECT_EQ(tracker.blinkCount, expected.blinkCount);
    EXPECT_EQ(tracker.ticksSinceBlink, expected.ticksSinceBlink);
    EXPECT_EQ(tracker.glanceAfter, expected.glanceAfter);
    EXPECT_EQ(tracker.blinkAfter, expected.blinkAfter);
    EXPECT_EQ(tracker.lastTargetX, expected.lastTargetX);
    EXPECT_EQ(tracker.lastTargetY, expected.lastTargetY);
}

constexpr TickOutcome AtPointer { Kind::OpenEyes, LeftAtPointer, RightAtPointer };
constexpr TickOutcome NoDraw {};
constexpr TickOutcome Closed { Kind::ClosedEyes, {}, {} };

// The last target starts at (0, 0), so tick 1 is a move and stillCount reaches 119 at tick 120.
// Tick 121 would bring it to glanceAfter, 120, so the tracker glances to (500, 119), which is 200
// right of and 81 above the pointer. Hold ticks leave ticksSinceBlink at 121. After the hold of 12
// ends at tick 133, tick 134 brings ticksSinceBlink to 122, equal to blinkAfter, and the eyes
// close for 3 ticks. Tick 138 moves back from the glance point, and seven ticks later the second
// glance comes.
INSTANTIATE_TEST_SUITE_P(
    Ticks, StillPointerTest,
    testing::Values(
        // name, tick, outcome, still, hold, blink, sinceBlink, glanceAfter, blinkAfter, last target
        Checkpoint { "FirstTickIsAMoveFromTheOrigin", 1, AtPointer, 0, 0, 0, 1, 120, 122, 300, 200 },
        Checkpoint { "SecondTickRests", 2, AtPointer, 1, 0, 0, 2, 120, 122, 300, 200 },
        Checkpoint { "LastTickBeforeTheGlance", 120, AtPointer, 119, 0, 0, 120, 120, 122, 300, 200 },
        Checkpoint { "GlanceFrom41And18467",
                     121,
                     { Kind::OpenEyes, { 9, 1, 2 }, { 9, 1, 2 } },
                     0,
                     1,
                     0,
                     121,
                     120,
                     122,
                     500,
                     119 },
        Checkpoint { "FirstHoldTick", 122, NoDraw, 0, 2, 0, 121, 120, 122, 500, 119 },
        Checkpoint { "HoldReachesTwelve", 132, NoDraw, 0, 12, 0, 121, 120, 122, 500, 119 },
        Checkpoint { "HoldEndsAndDrawsGlanceAfterFrom6334", 133, NoDraw, 0, 0, 0, 121, 7, 122, 500, 119 },
        Checkpoint { "BlinkAtTicksSinceBlink122", 134, Closed, 0, 0, 1, 0, 7, 122, 500, 119 },
        Checkpoint { "SecondBlinkTick", 135, NoDraw, 0, 0, 2, 0, 7, 122, 500, 119 },
        Checkpoint { "ThirdBlinkTick", 136, NoDraw, 0, 0, 3, 0, 7, 122, 500, 119 },
        Checkpoint { "BlinkEndsAndDrawsBlinkAfterFrom26500", 137, NoDraw, 0, 0, 0, 0, 7, 99, 500, 119 },
        Checkpoint { "EyesSnapBackToThePointer", 138, AtPointer, 0, 0, 0, 1, 7, 99, 300, 200 },
        Checkpoint { "SixthStillTick", 144, AtPointer, 6, 0, 0, 7, 7, 99, 300, 200 },
        Checkpoint { "SecondGlanceFrom19169And15724",
                     145,
                     { Kind::OpenEyes, { 8, 5, 2 }, { 6, 7, 3 } },
                     0,
                     1,
                     0,
                     8,
                     7,
                     99,
                     208,
                     161 }),
    [](const testing::TestParamInfo<Checkpoint>& row) { return row.param.name; });

// Ticks up to lastTick, counting on from the span before, return kind.
struct Span {
    int lastTick;
    Kind kind;
};

TEST(StillPointerTest, EveryTickHasTheExpectedKind)
{
    const Span spans[] = {
        { 121, Kind::OpenEyes }, { 133, Kind::NoDraw },   { 134, Kind::ClosedEyes },
        { 137, Kind::NoDraw },   { 145, Kind::OpenEyes },
    };
    GazeTracker tracker;
    // tick is declared outside the span loop, so each span starts where the one before stopped and
    // all 145 ticks are checked in order.
    int tick = 1;
    for (const Span& span : spans) {
        for (; tick <= span.lastTick; ++tick)
            ASSERT_EQ(tracker.Step(PointerX, PointerY).kind, span.kind) << "tick " << tick;
    }
}

} // namespace

} // namespace glowerbox
