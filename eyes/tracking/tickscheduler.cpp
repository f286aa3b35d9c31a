#include "tickscheduler.h"

#include <cassert>

namespace glowerbox {

TickScheduler::TickScheduler(GazeTracker& tracker, TickTarget& target, TickClock& clock)
    : m_tracker(tracker)
    , m_target(target)
    , m_clock(clock)
{
}

void TickScheduler::start()
{
    m_running = true;
    m_origin = m_clock.now();
    m_nextTick = 1;
    m_restingPointer.reset();
    m_askedTick.reset();
    setReadingAlarm(m_nextTick);
}

void TickScheduler::stop()
{
    catchUp();
    m_running = false;
    m_restingPointer.reset();
    m_clock.cancelAlarm();
}

void TickScheduler::alarmRang()
{
    if (!m_running)
        return;
    const std::int64_t tick = m_alarmTick;
    runRestingTicksUntil(tickTime(tick), tick);
    assert(m_nextTick == tick);

    if (m_restingPointer && tick != m_checkTick) {
        // The change the copy of the tracker foresaw.
        runRestingTick();
        sleepUntilChange();
        return;
    }
    // A tick of a moving pointer, or the look at a resting one, asked for ahead unless it was
    // already due when planned.
    const bool asked = m_askedTick == tick;
    m_askedTick.reset();
    const PointerReading reading = asked ? m_target.readAskedPointer() : m_target.readPointer();
    runTick({ reading.x, reading.y }, false);
    m_nextTick = tick + 1;
    followReading(reading);
}

void TickScheduler::tickNow(bool fullRedraw)
{
    catchUp();
    const PointerReading reading = m_target.readPointer();
    runTick({ reading.x, reading.y }, fullRedraw);
    if (!m_running || !m_restingPointer)
        return;
    // The tracker has taken a step the plan did not know of: the next change may come sooner.
    if (reading.mayHaveMoved) {
        wakeUp();
        return;
    }
    m_restingPointer = Pointer { reading.x, reading.y };
    sleepUntilChange();
}

void TickScheduler::pointerMoved()
{
    if (!m_running || !m_restingPointer)
        return;
    catchUp();
    wakeUp();
}

void TickScheduler::catchUp()
{
    if (m_restingPointer)
        runRestingTicksUntil(m_clock.now(), m_alarmTick);
}

void TickScheduler::runTick(Pointer pointer, bool fullRedraw)
{
    m_target.show(m_tracker.Step(pointer.x, pointer.y), fullRedraw);
}

void TickScheduler::runRestingTick()
{
    runTick(*m_restingPointer, false);
    ++m_nextTick;
}

// The grid ticks that fell due by `time`, short of `beforeTick`, with the resting pointer.
void TickScheduler::runRestingTicksUntil(std::int64_t time, std::int64_t beforeTick)
{
    if (!m_restingPointer)
        return;
    while (m_nextTick < beforeTick && tickTime(m_nextTick) <= time)
        runRestingTick();
}

// After a reading on a grid tick: sleep if the pointer rests, else tick on.
void TickScheduler::followReading(const PointerReading& reading)
{
    if (reading.mayHaveMoved) {
        m_restingPointer.reset();
        tickOnTime();
        return;
    }
    m_restingPointer = Pointer { reading.x, reading.y };
    // Far behind (the process was stopped, or the machine is swamped): what fell due while the
    // pointer rested runs at once rather than a few ticks a wake.
    const std::int64_t now = m_clock.now();
    while (tickTime(m_nextTick) < now)
        runRestingTick();
    m_checkTick = m_nextTick - 1 + TicksBetweenPointerChecks;
    sleepUntilChange();
}

// Ends a sleep: the next grid tick runs on time and reads the pointer afresh. When that tick
// is the alarm's own and has already fallen due, the alarm rings at once.
void TickScheduler::wakeUp()
{
    m_restingPointer.reset();
    setReadingAlarm(m_nextTick);
}

// The next grid tick while the pointer moves. Like a periodic timer, a tick that is already
// more than a period late is left out rather than run in a burst.
void TickScheduler::tickOnTime()
{
    const std::int64_t now = m_clock.now();
    while (tickTime(m_nextTick) + TickMilliseconds <= now)
        ++m_nextTick;
    setReadingAlarm(m_nextTick);
}

void TickScheduler::sleepUntilChange()
{
    GazeTracker ahead = m_tracker;
    std::int64_t wake = m_checkTick;
    for (std::int64_t tick = m_nextTick; tick < m_checkTick; ++tick) {
        if (m_target.timerTickChangesWindow(ahead.Step(m_restingPointer->x, m_restingPointer->y))) {
            wake = tick;
            break;
        }
    }
    setAlarm(wake);
    if (m_askedTick != m_checkTick) {
        m_target.askPointerAt(tickTime(m_checkTick));
        m_askedTick = m_checkTick;
    }
}

// A tick that reads the pointer: asked for ahead, so that the answer is at hand when the tick
// rings (the window lets the answer ring it), unless it is due already.
void TickScheduler::setReadingAlarm(std::int64_t tick)
{
    if (tickTime(tick) <= m_clock.now()) {
        m_askedTick.reset();
    } else if (m_running && m_askedTick != tick) {
        m_target.askPointerAt(tickTime(tick));
        m_askedTick = tick;
    }
    setAlarm(tick);
}

void TickScheduler::setAlarm(std::int64_t tick)
{
    m_alarmTick = tick;
    if (m_running)
        m_clock.setAlarm(tickTime(tick));
}

} // namespace glowerbox
