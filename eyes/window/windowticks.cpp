/*
 * Drives the eyes window's ticks from a TickScheduler, with WindowTicks serving as both its clock
 * and its target. The scheduler sets alarms, reads the pointer or asks for it ahead, and hands
 * outcomes to show, which composes the eyes and repaints the changed area. A single single-shot
 * timer serves each alarm. The reader's answer can ring a tick earlier, and m_alarmTime and
 * m_answerTime decide which of the two rings.
 */
#include "windowticks.h"

#include "composeeyes.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <utility>

namespace glowerbox {

namespace {

PointerReading inWindow(const QWidget* window, const PointerReader::Reading& reading)
{
    // Converts the global screen position to window coordinates; the may-have-moved flag passes
    // through unchanged.
    const QPoint pointer = window->mapFromGlobal(reading.position);
    return { pointer.x(), pointer.y(), reading.mayHaveMoved };
}

} // namespace

WindowTicks::WindowTicks(QWidget* window, EyeImages& images, GazeTracker& tracker,
                         std::unique_ptr<PointerReader> pointer)
    : QObject(window)
    , m_window(window)
    , m_images(images)
    , m_pointer(std::move(pointer))
    , m_timer(new QTimer(this))
    , m_scheduler(tracker, *this, *this)
{
    m_timer->setTimerType(Qt::PreciseTimer);
    // Single-shot: each alarm re-arms the timer through armTimer.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { ring(); });
    m_pointer->setMotionListener([this] { m_scheduler.pointerMoved(); });
    m_pointer->setAnswerListener([this] { answerCame(); });
}

WindowTicks::~WindowTicks() = default;

void WindowTicks::start()
{
    m_scheduler.start();
}

void WindowTicks::stop()
{
    m_scheduler.stop();
}

void WindowTicks::tick(bool fullRedraw)
{
    m_scheduler.tickNow(fullRedraw);
}

void WindowTicks::catchUp()
{
    m_scheduler.catchUp();
}

std::int64_t WindowTicks::now() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void WindowTicks::setAlarm(std::int64_t time)
{
    m_alarmTime = time;
    armTimer();
}

void WindowTicks::cancelAlarm()
{
    m_alarmTime.reset();
    m_timer->stop();
}

PointerReading WindowTicks::readPointer()
{
    return inWindow(m_window, m_pointer->read());
}

void WindowTicks::askPointerAt(std::int64_t time)
{
    const bool answerCalls = m_pointer->askAhead(std::chrono::milliseconds(time - now()));
    m_answerTime = answerCalls ? std::optional(time) : std::nullopt;
    armTimer();
}

PointerReading WindowTicks::readAskedPointer()
{
    // Cleared first so that a later armTimer adds no grace for an answer that has already been
    // taken.
    m_answerTime.reset();
    return inWindow(m_window, m_pointer->readAsked());
}

void WindowTicks::show(const TickOutcome& outcome, bool fullRedraw)
{
    const EyesUpdate update = ComposeEyes(m_images, outcome, fullRedraw);
    if (update != EyesUpdate::Nothing)
        m_window->update(EyesUpdateArea(update));
}

bool WindowTicks::timerTickChangesWindow(const TickOutcome& outcome) const
{
    return TimerTickChangesWindow(m_images, outcome);
}

void WindowTicks::armTimer()
{
    if (!m_alarmTime)
        return;
    // For example, an alarm at 1000 that was also asked ahead for 1000, armed at 800, starts the
    // timer for 240 ms, so the answer normally rings first. An alarm already past runs at once.
    const std::int64_t grace = m_alarmTime == m_answerTime ? AnswerGraceMilliseconds : 0;
    m_timer->start(static_cast<int>(std::max<std::int64_t>(*m_alarmTime + grace - now(), 0)));
}

void WindowTicks::answerCame()
{
    if (m_alarmTime && m_alarmTime == m_answerTime) {
        ring();
        return;
    }
    // Come before the alarm set for an earlier tick: it waits in the reader, and its own tick
    // rings on the timer.
    m_answerTime.reset();
}

void WindowTicks::ring()
{
    // Cleared before alarmRang, so any alarm the scheduler sets from there is kept.
    m_alarmTime.reset();
    m_timer->stop();
    m_scheduler.alarmRang();
}

} // namespace glowerbox
