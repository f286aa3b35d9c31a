/*
 * Formats eye poses and tick outcomes as short text for GoogleTest failure messages. The outcome
 * printer names the kind and reuses the pose printer for both eyes.
 */
#pragma once

#include "eyepose.h"
#include "tickoutcome.h"

#include <ostream>

// Readable failure messages: GoogleTest finds these beside the types they print.

namespace glowerbox {

inline void PrintTo(const EyePose& pose, std::ostream* out)
{
    *out << "(" << pose.offsetX << ", " << pose.offsetY << ", " << pose.gaze << ")";
}

inline void PrintTo(const TickOutcome& outcome, std::ostream* out)
{
    switch (outcome.kind) {
    case TickOutcome::Kind::NoDraw:
        *out << "NoDraw";
        return;
    case TickOutcome::Kind::ClosedEyes:
        *out << "ClosedEyes";
        return;
    case TickOutcome::Kind::OpenEyes:
        *out << "OpenEyes ";
        // Poses print only for OpenEyes, left then right, each as (offsetX, offsetY, gaze).
        PrintTo(outcome.left, out);
        *out << " ";
        PrintTo(outcome.right, out);
        return;
    }
}

} // namespace glowerbox
