#pragma once

#include "tickclock.h"
#include "tickscheduler.h"
#include "ticktarget.h"

#include <QObject>

#include <memory>

class QTimer;
class QWidget;

namespace glowerbox {

class EyeImages;
class PointerReader;
struct GazeTracker;

// Runs the eyes window's ticks: the tick scheduler on a single-shot timer, reading the pointer
// with the cheapest reader the display allows and drawing with the compositor. While the pointer
// rests the timer rings only for a change of the picture and once a second for a look at the
// pointer; raw motion from the reader ends the rest.
class WindowTicks final : public QObject, private TickClock, private TickTarget {
public:
    WindowTicks(QWidget* window, EyeImages& images, GazeTracker& tracker);
    ~WindowTicks() override;

    void start();
    void stop();
    // One tick now, outside the 200 ms grid.
    void tick(bool fullRedraw);
    // Any wake of the window: the grid ticks slept through run first.
    void catchUp();

private:
    std::int64_t now() const override;
    void setAlarm(std::int64_t time) override;
    void cancelAlarm() override;

    PointerReading readPointer() override;
    void askPointerAt(std::int64_t time) override;
    PointerReading readAskedPointer() override;
    void show(const TickOutcome& outcome, bool fullRedraw) override;
    bool timerTickChangesWindow(const TickOutcome& outcome) const override;

    QWidget* m_window;
    EyeImages& m_images;
    std::unique_ptr<PointerReader> m_pointer;
    QTimer* m_timer;
    TickScheduler m_scheduler;
};

} // namespace glowerbox
