#pragma once

#include "eyepose.h"
#include "gazetracker.h"

#include <cstdint>
#include <cstdlib>

// Checks shared by the pose and tracker tests. Each returns what is wrong, or nullptr, so a
// loop over millions of ticks pays for a few comparisons and reports only the first fault.

namespace glowerbox {

// Anywhere a screen can reach, sin(angle) stays below 1 and offsetY below 10 in magnitude;
// only targets hundreds of millions of pixels away round it up to 10.
constexpr std::int32_t OnScreenOffsetYLimit = 9;
constexpr std::int32_t AnyTargetOffsetYLimit = 10;

inline const char* PoseFault(const EyePose& pose, std::int32_t targetX, std::int32_t targetY, std::int32_t centreColumn,
                             std::int32_t offsetYLimit)
{
    if (pose.offsetX < -10 || pose.offsetX > 10)
        return "offsetX outside -10..10";
    if (pose.offsetY < -offsetYLimit || pose.offsetY > offsetYLimit)
        return "offsetY outside its range";
    if (pose.gaze < 0 || pose.gaze > 7)
        return "gaze outside 0..7";

    const bool right = targetX > centreColumn;
    const bool up = targetY < GazeTracker::EyeCentreY;
    const bool gazeRight = pose.gaze <= 3;
    const bool gazeUp = pose.gaze <= 1 || pose.gaze >= 6;
    const bool gazeSteep = pose.gaze == 0 || pose.gaze == 3 || pose.gaze == 4 || pose.gaze == 7;
    if (gazeRight != right)
        return "gaze on the wrong side of the centre column";
    if (gazeUp != up)
        return "gaze on the wrong side of the centre row";
    if (right ? pose.offsetX < 0 : pose.offsetX > 0)
        return "offsetX points away from the target";
    if (up ? pose.offsetY > 0 : pose.offsetY < 0)
        return "offsetY points away from the target";

    const std::int32_t across = std::abs(pose.offsetX);
    const std::int32_t down = std::abs(pose.offsetY);
    if (gazeSteep ? down < across : across < down)
        return "steepness of the gaze disagrees with the offsets";
    // Length 10 before truncation, which takes less than 1 off each offset.
    const std::int32_t squaredLength = across * across + down * down;
    if (squaredLength > 100 || squaredLength < 74)
        return "offset length far from the travel radius";
    return nullptr;
}

// Ranges every tracker state keeps after any Step, whatever the pointer did.
inline const char* TrackerFault(const GazeTracker& tracker)
{
    if (tracker.blinkCount < 0 || tracker.blinkCount > tracker.blinkLength)
        return "blinkCount outside 0..3";
    if (tracker.holdCount < 0 || tracker.holdCount > tracker.holdLength)
        return "holdCount outside 0..12";
    if (tracker.blinkAfter < 2 || tracker.blinkAfter > 122)
        return "blinkAfter outside 2..122";
    // 120 until the first glance hold ends, then drawn from 0..40.
    if (tracker.glanceAfter != 120 && (tracker.glanceAfter < 0 || tracker.glanceAfter > 40))
        return "glanceAfter neither 120 nor within 0..40";
    // A blink is due when ticksSinceBlink reaches blinkAfter, so it can never get past it.
    if (tracker.ticksSinceBlink < 0 || tracker.ticksSinceBlink >= tracker.blinkAfter)
        return "ticksSinceBlink got past blinkAfter";
    const std::int32_t stillLimit = tracker.glanceAfter > 0 ? tracker.glanceAfter : 1;
    if (tracker.stillCount < 0 || tracker.stillCount >= stillLimit)
        return "stillCount got past glanceAfter";
    return nullptr;
}

} // namespace glowerbox
