#pragma once

#include "tickclock.h"
#include "tickscheduler.h"
#include "ticktarget.h"

#include "pointerreader.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class QTimer;
class QWidget;

namespace glowerbox {

class EyeImages;
struct GazeTracker;

// Runs the eyes window's ticks: the tick scheduler on a single-shot timer, reading the pointer
// with the cheapest reader the display allows and drawing with the compositor. While the pointer
// rests the timer rings only for a change of the picture and once a second for a look at the
// pointer; raw motion from the reader ends the rest.
//
// A tick whose pointer was asked ahead rings when the answer comes, not on the timer: the X
// server holds the question until the tick's time, so the tick wakes the program once, not twice
// (for the timer, then for the answer to a question asked then). The timer stays set a little
// later, for an answer that does not come.
class WindowTicks final : public QObject, private TickClock, private TickTarget {
public:
    static constexpr std::int64_t AnswerGraceMilliseconds = 40;

    WindowTicks(QWidget* window, EyeImages& images, GazeTracker& tracker,
                std::unique_ptr<PointerReader> pointer = makePointerReader());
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

    void armTimer();
    void answerCame();
    void ring();

    QWidget* m_window;
    EyeImages& m_images;
    std::unique_ptr<PointerReader> m_pointer;
    QTimer* m_timer;
    TickScheduler m_scheduler;
    std::optional<std::int64_t> m_alarmTime;
    std::optional<std::int64_t> m_answerTime; // the time asked for, while its answer is awaited
};

} // namespace glowerbox
