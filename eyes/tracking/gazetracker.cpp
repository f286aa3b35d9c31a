#include "gazetracker.h"

#include <algorithm>
#include <limits>

namespace glowerbox {

namespace {

constexpr std::int32_t RandomRange = 32767;
// 25 x 32767, so blinkAfter = 2 + floor(120 r / 32767) and glanceAfter = floor(40 r / 32767).
constexpr std::int32_t TimingDivisor = 819175;

// A glance lands up to 200 pixels right of or below the pointer and up to 300 left or above.
std::int32_t GlanceCoordinate(std::int32_t pointer, std::int32_t random)
{
    // In 64 bits and held to the 32-bit range, so a pointer at the very edge of the coordinate
    // space still glances to the proper side instead of overflowing.
    const std::int64_t glance = std::int64_t { pointer } + 200 - (random * 500) / RandomRange;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(glance, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

TickOutcome GazeTracker::Step(std::int32_t pointerX, std::int32_t pointerY)
{
    if (blinkCount != 0) {
        if (blinkCount == blinkLength) {
            blinkCount = 0;
            blinkAfter = 2 + (random.Next() * 3000) / TimingDivisor;
        } else {
            ++blinkCount;
        }
        return {};
    }

    if (holdCount != 0) {
        if (holdCount == holdLength) {
            holdCount = 0;
            glanceAfter = (random.Next() * 1000) / TimingDivisor;
        } else {
            ++holdCount;
        }
        return {};
    }

    ++ticksSinceBlink;
    std::int32_t targetX = pointerX;
    std::int32_t targetY = pointerY;

    if (pointerX == lastTargetX && pointerY == lastTargetY) {
        ++stillCount;
        // Not ==: the count is advanced before the comparison, so a glanceAfter of 0 would
        // never be met and end glances for good; this way it glances on the first resting tick.
        if (stillCount >= glanceAfter) {
            const std::int32_t randomX = random.Next();
            const std::int32_t randomY = random.Next();
            targetX = GlanceCoordinate(pointerX, randomX);
            targetY = GlanceCoordinate(pointerY, randomY);
            stillCount = 0;
            holdCount = 1;
        }
    } else {
        // Glances come when the pointer rests, not in the middle of the user's mouse work.
        stillCount = 0;
    }

    if (ticksSinceBlink == blinkAfter) {
        // A glance started above stays pending: its hold follows the blink, undrawn.
        ticksSinceBlink = 0;
        blinkCount = 1;
        return { TickOutcome::Kind::ClosedEyes, {}, {} };
    }

    lastTargetX = targetX;
    lastTargetY = targetY;
    // Either eye would look along its own centre column, where no direction can be computed.
    if (targetX == LeftEyeCentreX || targetX == RightEyeCentreX)
        return {};

    if (!m_hasKeptPoses || targetX != m_keptTargetX || targetY != m_keptTargetY) {
        m_keptLeft = ComputeEyePose(targetX, targetY, LeftEyeCentreX);
        m_keptRight = ComputeEyePose(targetX, targetY, RightEyeCentreX);
        m_keptTargetX = targetX;
        m_keptTargetY = targetY;
        m_hasKeptPoses = true;
    }
    return { TickOutcome::Kind::OpenEyes, m_keptLeft, m_keptRight };
}

} // namespace glowerbox
