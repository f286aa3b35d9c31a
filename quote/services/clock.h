#pragma once

namespace aphorel {

// The time of day and a way to let pending events run while the program waits.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() const = 0;
    // Runs the pending events of the program and gives other programs the processor for a
    // moment, so a loop around it does not spin.
    virtual void processEvents() = 0;
};

} // namespace aphorel
