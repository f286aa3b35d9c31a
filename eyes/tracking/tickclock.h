#pragma once

#include <cstdint>

namespace glowerbox {

// A steady clock in milliseconds with one alarm, which the tick scheduler sleeps on. The window
// backs it with a timer; tests move a fake one by hand.
class TickClock {
public:
    virtual ~TickClock() = default;

    virtual std::int64_t now() const = 0;
    // Rings TickScheduler::alarmRang at `time`, at once if it has passed; replaces the alarm set before.
    virtual void setAlarm(std::int64_t time) = 0;
    virtual void cancelAlarm() = 0;
};

} // namespace glowerbox
