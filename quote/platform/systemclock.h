/*
 * Declares the system Clock: seconds since midnight and event processing.
 */
#pragma once

#include "clock.h"

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() const override;
    void processEvents() override;
};
