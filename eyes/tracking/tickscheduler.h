#pragma once

#include "gazetracker.h"
#include "tickclock.h"
#include "ticktarget.h"

#include <cstdint>
#include <optional>

namespace glowerbox {

// Decides when the eyes' timer ticks run. The ticks lie on a fixed grid, one every 200 ms from
// start(). While the pointer moves every grid tick runs on time. While it rests (a reading that
// found no motion) nothing on screen changes until a glance or a blink, so the scheduler steps a
// copy of the tracker ahead with the resting pointer, finds the first tick whose outcome would
// change the window, and sleeps until that tick's time. The ticks slept through are not lost:
// every wake first runs them, late, with the resting pointer, so every count of the tracker and
// its random sequence are what a plain 200 ms timer would have made of them, and they draw
// nothing (that is how they were chosen).
//
// Every tick that reads the pointer asks for it ahead, a tick before while it moves, so that the
// answer is at hand when the tick comes.
//
// E.g. the pointer stops at tick 40 and the copy says the glance starts on tick 52. The pointer
// is read at tick 40 and asked ahead for tick 45, 50, ... (a warp makes no motion, so at least
// once a second someone has to look). The alarm rings at tick 45: ticks 41 to 44 run first,
// then 45 with the pointer read for it; at tick 50 the same with 46 to 49; at tick 52 ticks 51
// and 52 run, and 52 draws the glance. Had the mouse moved at 9.5 s instead, ticks 46 and 47
// (9.2 and 9.4 s) would have run then, and the sleep ended: tick 48 on time, asked for then.
//
// It reads no clock and no pointer of its own and draws nothing: the clock and the target do.
class TickScheduler {
public:
    static constexpr std::int64_t TickMilliseconds = 200;
    // Asked ahead once a second while resting: the most a warp waits to be seen.
    static constexpr std::int64_t TicksBetweenPointerChecks = 5;

    TickScheduler(GazeTracker& tracker, TickTarget& target, TickClock& clock);

    // Lays the grid from now on; its first tick is one period later.
    void start();
    // No more timer ticks; a tick asked for by tickNow still runs.
    void stop();

    // The timer tick the clock's alarm was set for.
    void alarmRang();
    // A tick outside the grid (a repaint, a move of the window): reads the pointer afresh.
    void tickNow(bool fullRedraw);
    // The pointer moved while the last reading had found it resting: tick on time again.
    void pointerMoved();
    // Any other wake: runs the grid ticks slept through so far.
    void catchUp();

private:
    struct Pointer {
        std::int32_t x;
        std::int32_t y;
    };

    // When grid tick `tick` falls due.
    std::int64_t tickTime(std::int64_t tick) const { return m_origin + tick * TickMilliseconds; }
    void runTick(Pointer pointer, bool fullRedraw);
    void runRestingTick();
    void runRestingTicksUntil(std::int64_t time, std::int64_t beforeTick);
    void followReading(const PointerReading& reading);
    void wakeUp();
    void tickOnTime();
    void sleepUntilChange();
    void setReadingAlarm(std::int64_t tick);
    void setAlarm(std::int64_t tick);

    GazeTracker& m_tracker;
    TickTarget& m_target;
    TickClock& m_clock;
    bool m_running = false;
    std::int64_t m_origin = 0;
    std::int64_t m_nextTick = 1; // the first grid tick not yet run
    std::int64_t m_alarmTick = 1; // the grid tick the alarm is set for
    // While sleeping: where the pointer rests, and the tick at which it is read again.
    std::optional<Pointer> m_restingPointer;
    std::int64_t m_checkTick = 0;
    std::optional<std::int64_t> m_askedTick; // the tick the target was asked the pointer for
};

} // namespace glowerbox
