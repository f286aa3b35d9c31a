#include "windowticks.h"

#include "composeeyes.h"
#include "pointerreader.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace glowerbox {

namespace {

PointerReading inWindow(const QWidget* window, const PointerReader::Reading& reading)
{
    const QPoint pointer = window->mapFromGlobal(reading.position);
    return { pointer.x(), pointer.y(), reading.mayHaveMoved };
}

} // namespace

WindowTicks::WindowTicks(QWidget* window, EyeImages& images, GazeTracker& tracker)
    : QObject(window)
    , m_window(window)
    , m_images(images)
    , m_pointer(makePointerReader())
    , m_timer(new QTimer(this))
    , m_scheduler(tracker, *this, *this)
{
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { m_scheduler.alarmRang(); });
    m_pointer->setMotionListener([this] { m_scheduler.pointerMoved(); });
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
    m_timer->start(static_cast<int>(std::max<std::int64_t>(time - now(), 0)));
}

void WindowTicks::cancelAlarm()
{
    m_timer->stop();
}

PointerReading WindowTicks::readPointer()
{
    return inWindow(m_window, m_pointer->read());
}

void WindowTicks::askPointerAt(std::int64_t time)
{
    m_pointer->askAhead(std::chrono::milliseconds(time - now()));
}

PointerReading WindowTicks::readAskedPointer()
{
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

} // namespace glowerbox
