#pragma once

#include "eyerandom.h"
#include "tickoutcome.h"

#include <cstdint>

namespace glowerbox {

// Decides, once per tick, what the two eyes show: where they look, when they blink and when
// they glance aside while the pointer rests. It reads no clock and no pointer and draws
// nothing: the caller passes the pointer in window coordinates and turns the outcome into
// pixels. Every count is in calls of Step, not in time.
//
// The fields are public so tests can follow the state tick by tick; only Step changes them.
struct GazeTracker {
    static constexpr std::int32_t LeftEyeCentreX = 75;
    static constexpr std::int32_t RightEyeCentreX = 122;
    static constexpr std::int32_t EyeCentreY = 71;

    std::int32_t blinkCount = 0;
    std::int32_t holdCount = 0;
    std::int32_t ticksSinceBlink = 0;
    std::int32_t stillCount = 0;
    std::int32_t lastTargetX = 0;
    std::int32_t lastTargetY = 0;
    std::int32_t blinkAfter = 122;
    std::int32_t blinkLength = 3;
    std::int32_t glanceAfter = 120;
    std::int32_t holdLength = 12;
    EyeRandom random;

    TickOutcome Step(std::int32_t pointerX, std::int32_t pointerY);

private:
    // The pointer rests most of the time, and then every tick asks for the poses of the same
    // target again; they are kept rather than recomputed with six trigonometric calls.
    EyePose m_keptLeft;
    EyePose m_keptRight;
    std::int32_t m_keptTargetX = 0;
    std::int32_t m_keptTargetY = 0;
    bool m_hasKeptPoses = false;
};

} // namespace glowerbox
