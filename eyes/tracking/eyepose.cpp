#include "eyepose.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace glowerbox {

namespace {

constexpr std::int32_t EyeCentreRow = 71;
constexpr double TravelRadius = 10.0;
// Slightly more than 45 degrees (0.7854), so an exact diagonal still counts as shallow.
constexpr double SteepAngle = 0.79;

} // namespace

EyePose ComputeEyePose(std::int32_t targetX, std::int32_t targetY, std::int32_t centreColumn)
{
    // A target on the centre column would divide by zero; GazeTracker::Step never asks for it.
    assert(targetX != centreColumn);

    // 64-bit differences: a target near either end of the 32-bit range must not overflow.
    const std::int64_t dx = std::int64_t { targetX } - centreColumn;
    const std::int64_t dy = std::int64_t { targetY } - EyeCentreRow;
    const std::int32_t signX = dx < 0 ? -1 : 1;
    const std::int32_t signY = dy < 0 ? -1 : 1; // the centre row itself counts as below

    const double ratio = std::fabs(static_cast<double>(dy) / static_cast<double>(dx));
    const double angle = std::atan(ratio);

    EyePose pose;
    pose.offsetX = static_cast<std::int32_t>(std::cos(angle) * signX * TravelRadius);
    pose.offsetY = static_cast<std::int32_t>(std::sin(angle) * signY * TravelRadius);
    pose.gaze = ClassifyGaze(angle, signX, signY);
    return pose;
}

std::int32_t ClassifyGaze(double angle, std::int32_t signX, std::int32_t signY)
{
    const bool steep = angle >= SteepAngle;
    const bool right = signX >= 0;
    const bool up = signY < 0;
    // Frames run clockwise from just right of straight up.
    if (steep) {
        if (right)
            return up ? 0 : 3;
        return up ? 7 : 4;
    }
    if (right)
        return up ? 1 : 2;
    return up ? 6 : 5;
}

} // namespace glowerbox
