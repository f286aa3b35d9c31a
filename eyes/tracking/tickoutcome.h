#pragma once

#include "eyepose.h"

namespace glowerbox {

// What one tick asks the drawing to show.
struct TickOutcome {
    enum class Kind {
        NoDraw, // draw nothing: the eyes keep what they show
        ClosedEyes, // both eyes closed, always drawn in full
        OpenEyes, // both eyes open with the poses below
    };

    Kind kind = Kind::NoDraw;
    EyePose left; // meaningful for OpenEyes only
    EyePose right; // meaningful for OpenEyes only

    friend bool operator==(const TickOutcome&, const TickOutcome&) = default;
};

} // namespace glowerbox
