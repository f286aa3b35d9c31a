#pragma once

#include <cstdint>

namespace glowerbox {

// Where one eyeball is drawn: shifted by (offsetX, offsetY) pixels, seen through the eye
// opening of frame `gaze` (0..7, clockwise from just right of straight up).
struct EyePose {
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t gaze = 0;

    friend bool operator==(const EyePose&, const EyePose&) = default;
};

// The eye whose centre is (centreColumn, 71) aimed at the target (targetX, targetY).
// The caller guarantees targetX != centreColumn.
EyePose ComputeEyePose(std::int32_t targetX, std::int32_t targetY, std::int32_t centreColumn);

// Gaze index for a direction: angle in radians from the horizontal (0 to just under pi/2),
// signX and signY each -1 or +1 (screen y grows downward).
std::int32_t ClassifyGaze(double angle, std::int32_t signX, std::int32_t signY);

} // namespace glowerbox
