#include "gazetracker.h"
#include "trackinginvariants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace glowerbox {

namespace {

using Kind = TickOutcome::Kind;

// Five ticks a second for 365 days.
constexpr std::int64_t TicksInAYear = 5LL * 60 * 60 * 24 * 365;

// A user's pointer: rests at a spot (often long enough for glances), then drags in a straight
// line, across the screen and well beyond the window on every side. minstd_rand's output is
// fixed by the standard, so every run replays the same year.
class SimulatedPointer {
public:
    void Advance()
    {
        if (m_ticksLeft == 0)
            StartSegment();
        --m_ticksLeft;
        m_x += m_stepX;
        m_y += m_stepY;
    }

    std::int32_t x() const { return m_x; }
    std::int32_t y() const { return m_y; }

private:
    void StartSegment()
    {
        const bool rest = m_moving;
        m_moving = !rest;
        if (rest) {
            m_stepX = 0;
            m_stepY = 0;
            m_ticksLeft = Draw(1, Draw(0, 3) == 0 ? 2000 : 300);
            return;
        }
        m_ticksLeft = Draw(1, 60);
        m_stepX = Draw(-40, 40);
        m_stepY = Draw(-40, 40);
        // Head back when a drag has carried the pointer far off, so it keeps crossing the eyes.
        if ((m_x > 3000 && m_stepX > 0) || (m_x < -3000 && m_stepX < 0))
            m_stepX = -m_stepX;
        if ((m_y > 2000 && m_stepY > 0) || (m_y < -2000 && m_stepY < 0))
            m_stepY = -m_stepY;
    }

    std::int32_t Draw(std::int32_t lowest, std::int32_t highest)
    {
        const auto span = static_cast<std::uint32_t>(highest - lowest + 1);
        return lowest + static_cast<std::int32_t>(m_engine() % span);
    }

    std::minstd_rand m_engine { 2024 };
    bool m_moving = true;
    std::int32_t m_ticksLeft = 0;
    std::int32_t m_x = 500;
    std::int32_t m_y = 400;
    std::int32_t m_stepX = 0;
    std::int32_t m_stepY = 0;
};

// Checks each tick's outcome against the tracker that produced it. A resting pointer yields the
// same poses for the same target tick after tick; those are checked in full once, then only
// compared, which keeps a year of ticks within a few seconds.
class OutcomeChecker {
public:
    // What the outcome says about the tracker, or nullptr.
    const char* Fault(const TickOutcome& outcome, bool wasTracking, const GazeTracker& tracker,
                      const SimulatedPointer& pointer)
    {
        if (!wasTracking)
            return outcome.kind == Kind::NoDraw ? nullptr : "drew during a blink or a hold";

        switch (outcome.kind) {
        case Kind::ClosedEyes:
            if (tracker.blinkCount != 1 || tracker.ticksSinceBlink != 0)
                return "closed the eyes without starting a blink";
            return nullptr;
        case Kind::NoDraw:
            if (tracker.lastTargetX != GazeTracker::LeftEyeCentreX
                && tracker.lastTargetX != GazeTracker::RightEyeCentreX)
                return "drew nothing for a target off the centre columns";
            break;
        case Kind::OpenEyes:
            if (const char* fault = PosesFault(outcome, tracker))
                return fault;
            break;
        }

        if (tracker.holdCount == 0) {
            if (tracker.lastTargetX != pointer.x() || tracker.lastTargetY != pointer.y())
                return "aimed somewhere other than the pointer without a glance";
            return nullptr;
        }
        const std::int32_t glanceX = tracker.lastTargetX - pointer.x();
        const std::int32_t glanceY = tracker.lastTargetY - pointer.y();
        if (glanceX < -300 || glanceX > 200 || glanceY < -300 || glanceY > 200)
            return "glanced too far from the pointer";
        return nullptr;
    }

private:
    const char* PosesFault(const TickOutcome& outcome, const GazeTracker& tracker)
    {
        if (m_hasChecked && tracker.lastTargetX == m_checkedX && tracker.lastTargetY == m_checkedY)
            return outcome == m_checked ? nullptr : "other poses for the same target";
        if (const char* fault = PoseFault(outcome.left, tracker.lastTargetX, tracker.lastTargetY,
                                          GazeTracker::LeftEyeCentreX, OnScreenOffsetYLimit))
            return fault;
        if (const char* fault = PoseFault(outcome.right, tracker.lastTargetX, tracker.lastTargetY,
                                          GazeTracker::RightEyeCentreX, OnScreenOffsetYLimit))
            return fault;
        m_checked = outcome;
        m_checkedX = tracker.lastTargetX;
        m_checkedY = tracker.lastTargetY;
        m_hasChecked = true;
        return nullptr;
    }

    TickOutcome m_checked;
    std::int32_t m_checkedX = 0;
    std::int32_t m_checkedY = 0;
    bool m_hasChecked = false;
};

TEST(GazeTrackerYearTest, AYearOfTicksKeepsEveryInvariant)
{
    GazeTracker tracker;
    SimulatedPointer pointer;
    OutcomeChecker checker;
    std::int64_t blinks = 0;
    std::int64_t glances = 0;
    for (std::int64_t tick = 1; tick <= TicksInAYear; ++tick) {
        pointer.Advance();
        const bool wasTracking = tracker.blinkCount == 0 && tracker.holdCount == 0;
        const TickOutcome outcome = tracker.Step(pointer.x(), pointer.y());
        if (const char* fault = TrackerFault(tracker))
            FAIL() << "tick " << tick << ": " << fault;
        if (const char* fault = checker.Fault(outcome, wasTracking, tracker, pointer))
            FAIL() << "tick " << tick << ", pointer (" << pointer.x() << ", " << pointer.y() << "): " << fault;
        blinks += outcome.kind == Kind::ClosedEyes;
        glances += wasTracking && tracker.holdCount == 1;
    }
    // A blink comes at most 122 tracking ticks after the last one, and the pointer rests often
    // enough for many glances: a tracker that stopped blinking or glancing would fall short here.
    EXPECT_GT(blinks, TicksInAYear / (122 + 4 + 13));
    EXPECT_GT(glances, TicksInAYear / 1000);
}

} // namespace

} // namespace glowerbox
