/*
 * Clock backed by the wall-clock time of day and the application's event loop.
 */
#pragma once

#include "clock.h"

namespace aphorel {

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() const override;
    void processEvents() override;
};

} // namespace aphorel
