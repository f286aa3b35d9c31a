#pragma once

#include "tickoutcome.h"

#include <cstdint>

namespace glowerbox {

// The pointer in window coordinates, as one tick reads it.
struct PointerReading {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The pointer moved since the previous reading (XInput 2 raw motion), or the source cannot
    // tell. False means it stays where it is until the source reports motion, warps apart.
    bool mayHaveMoved = true;
};

// What the tick scheduler needs from the window it ticks for: where the pointer is, and how
// the window shows what a tick answers.
class TickTarget {
public:
    virtual ~TickTarget() = default;

    // The pointer now; may cost a round trip to the display.
    virtual PointerReading readPointer() = 0;
    // Asks now for the pointer as it will be at `time` (the clock's milliseconds), so that
    // readAskedPointer at that time has the answer at hand. Replaces an earlier question.
    virtual void askPointerAt(std::int64_t time) = 0;
    // The answer to the last askPointerAt; a fresh reading when the target has none.
    virtual PointerReading readAskedPointer() = 0;

    // Shows a tick's outcome: the eye strip alone for timer ticks, the whole picture for full
    // redraws (closed eyes always in full).
    virtual void show(const TickOutcome& outcome, bool fullRedraw) = 0;
    // Whether a timer tick answered with `outcome` would change what the window shows now.
    virtual bool timerTickChangesWindow(const TickOutcome& outcome) const = 0;
};

} // namespace glowerbox
