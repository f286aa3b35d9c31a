#pragma once

#include "clock.h"

#include <cmath>

namespace aphorel {

// Time moves only when events are processed, by a fixed step; it runs past midnight to 0.
class FakeClock : public Clock {
public:
    explicit FakeClock(double start = 43200.0, double step = 0.05)
        : m_now(start)
        , m_step(step)
    {
    }
    double secondsSinceMidnight() const override { return m_now; }
    void processEvents() override
    {
        ++m_eventRounds;
        m_elapsed += m_step;
        m_now = std::fmod(m_now + m_step, 86400.0);
    }
    int eventRounds() const { return m_eventRounds; }
    double elapsed() const { return m_elapsed; }

private:
    double m_now;
    double m_step;
    double m_elapsed = 0;
    int m_eventRounds = 0;
};

} // namespace aphorel
