#include "composeeyes.h"
#include "eyegeometry.h"
#include "eyeimages.h"
#include "gazetracker.h"
#include "outcomeprinting.h"
#include "painteyeswindow.h"
#include "syntheticeyeimages.h"
#include "tickscheduler.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The scheduler that sleeps while the pointer rests against a plain 200 ms timer: for each
// pointer history both step their own tracker and compose into their own window picture with
// the real compositor, and every tick must come out the same, tick by tick: the outcome, every
// count of the tracker and what the window shows.

namespace glowerbox {

namespace {

using Kind = TickOutcome::Kind;
constexpr std::int64_t Tick = TickScheduler::TickMilliseconds;

// A mouse move makes XInput 2 raw motion; a warp moves the pointer without a word.
enum class Mover { Mouse, Warp };

struct PointerMove {
    std::int64_t time;
    QPoint position;
    Mover mover = Mover::Mouse;
};

// What a history is there to show; checked on the plain timer's ticks, so that a row cannot
// silently stop covering its case when the tracker changes.
enum class Premise {
    None,
    SeveralBlinksAndGlances,
    BlinkFallsDueOnAGlanceTick,
    RedrawsDuringABlinkAndAHold,
};

// The pointer in window coordinates from time 0 to `end` (milliseconds), and the full redraws
// the window system asks for (exposes, moves of the window). Nothing happens on a tick's time,
// so the order of events never depends on who comes first.
struct History {
    std::string name;
    QPoint start;
    std::vector<PointerMove> moves;
    std::vector<std::int64_t> fullRedraws;
    std::int64_t end;
    Premise premise = Premise::None;

    QPoint pointerAt(std::int64_t time) const
    {
        QPoint position = start;
        for (const PointerMove& move : moves)
            if (move.time <= time)
                position = move.position;
        return position;
    }
};

void PrintTo(const History& history, std::ostream* out)
{
    *out << history.name;
}

// Mouse work: a new point every 50 ms, round an ellipse about `centre`.
std::vector<PointerMove> mouseWork(std::int64_t from, std::int64_t to, QPoint centre)
{
    std::vector<PointerMove> moves;
    int step = 0;
    for (std::int64_t time = from; time < to; time += 50, ++step)
        moves.push_back({ time, centre + QPoint((step * 37) % 400 - 200, (step * 23) % 300 - 150) });
    return moves;
}

std::vector<PointerMove> operator+(std::vector<PointerMove> first, const std::vector<PointerMove>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

using Counts = std::array<std::int32_t, 8>;

Counts countsOf(const GazeTracker& tracker)
{
    return { tracker.blinkCount,  tracker.holdCount,   tracker.ticksSinceBlink, tracker.stillCount,
             tracker.lastTargetX, tracker.lastTargetY, tracker.blinkAfter,      tracker.glanceAfter };
}

// One tick as the window lives it.
struct TickRecord {
    std::string tick; // "tick 12" on the grid, "redraw at 2345" for a full redraw
    TickOutcome outcome;
    Counts counts; // the tracker's after the tick
    EyesUpdate update;
    QImage strip; // the eye strip on the window after the tick, when the tick changed it
    std::int64_t ranAt; // when it ran; a tick slept through runs late

    bool sameAs(const TickRecord& other) const
    {
        return tick == other.tick && outcome == other.outcome && counts == other.counts && update == other.update
            && strip == other.strip;
    }
};

void PrintTo(const TickRecord& record, std::ostream* out)
{
    *out << record.tick << " (ran at " << record.ranAt << "): ";
    PrintTo(record.outcome, out);
    *out << ", counts";
    for (std::int32_t count : record.counts)
        *out << " " << count;
    *out << ", update " << static_cast<int>(record.update);
}

// The window's picture, composed and painted as the eyes window does.
class WindowPicture {
public:
    WindowPicture()
        : m_screen(EyeGeometry::PictureSize, QImage::Format_RGB32)
    {
        m_images.LoadEyeImages(SyntheticEyeImages::make());
        m_screen.fill(Qt::black);
    }

    const EyeImages& images() const { return m_images; }

    TickRecord show(std::string tick, const TickOutcome& outcome, const GazeTracker& tracker, bool fullRedraw,
                    std::int64_t time)
    {
        const EyesUpdate update = ComposeEyes(m_images, outcome, fullRedraw);
        QImage strip;
        if (update != EyesUpdate::Nothing) {
            QPainter painter(&m_screen);
            PaintEyesWindow(painter, m_images, EyesUpdateArea(update));
            painter.end();
            strip = m_screen.copy(EyeGeometry::StripArea);
        }
        return { std::move(tick), outcome, countsOf(tracker), update, strip, time };
    }

private:
    EyeImages m_images;
    QImage m_screen;
};

std::string gridTick(std::int64_t number)
{
    return "tick " + std::to_string(number);
}

std::string redrawAt(std::int64_t time)
{
    return "redraw at " + std::to_string(time);
}

// The program as it was: a tick every 200 ms and one per full redraw, the pointer read each time.
std::vector<TickRecord> runPlainTimer(const History& history)
{
    GazeTracker tracker;
    WindowPicture window;
    std::vector<TickRecord> records;
    auto tickAt = [&](std::int64_t time, std::string name, bool fullRedraw) {
        const QPoint pointer = history.pointerAt(time);
        const TickOutcome outcome = tracker.Step(pointer.x(), pointer.y());
        records.push_back(window.show(std::move(name), outcome, tracker, fullRedraw, time));
    };
    std::size_t redraw = 0;
    for (std::int64_t number = 1; number * Tick <= history.end; ++number) {
        for (; redraw < history.fullRedraws.size() && history.fullRedraws[redraw] < number * Tick; ++redraw)
            tickAt(history.fullRedraws[redraw], redrawAt(history.fullRedraws[redraw]), true);
        tickAt(number * Tick, gridTick(number), false);
    }
    for (; redraw < history.fullRedraws.size() && history.fullRedraws[redraw] <= history.end; ++redraw)
        tickAt(history.fullRedraws[redraw], redrawAt(history.fullRedraws[redraw]), true);
    return records;
}

// How the pointer source answers a question asked ahead: as an X server with SYNC does, with
// where the pointer was at the time asked for, or not at all, as one without it, where the
// reading asks afresh.
enum class AnswersAhead { AtTheTimeAskedFor, None };

// The program as it is now: the scheduler on a fake clock. The pointer source behaves as the X
// server does: raw motion for mouse moves, none for warps, and answers to questions asked ahead.
class SleepingProgram final : private TickClock, private TickTarget {
public:
    struct Reading {
        std::int64_t time;
        QPoint position;
        bool asked;
    };

    // A real timer rings a little late; `alarmLateness` says how late.
    explicit SleepingProgram(const History& history, std::int64_t alarmLateness = 0,
                             AnswersAhead answers = AnswersAhead::AtTheTimeAskedFor)
        : m_history(history)
        , m_alarmLateness(alarmLateness)
        , m_answers(answers)
        , m_scheduler(m_tracker, *this, *this)
    {
    }

    std::vector<TickRecord> run()
    {
        m_scheduler.start();
        std::size_t redraw = 0;
        std::size_t move = 0;
        for (;;) {
            // A tick at the very end rings its alarm a little after.
            const std::int64_t end = m_history.end + m_alarmLateness;
            const std::int64_t never = end + 1;
            const std::int64_t alarm = m_alarm ? std::max(*m_alarm + m_alarmLateness, m_now) : never;
            const std::int64_t nextRedraw = redraw < m_history.fullRedraws.size() ? m_history.fullRedraws[redraw]
                                                                                  : never;
            const std::int64_t nextMove = move < m_history.moves.size() ? m_history.moves[move].time : never;
            const std::int64_t next = std::min({ alarm, nextRedraw, nextMove });
            if (next > end)
                break;
            m_now = next;
            if (alarm == next) {
                m_alarm.reset();
                alarms.push_back(m_now);
                m_scheduler.alarmRang();
            } else if (nextRedraw == next) {
                ++redraw;
                m_scheduler.tickNow(true);
            } else {
                // What the reader's motion notifier does: it listens only while the pointer
                // rests, and tells of the first motion.
                const bool rawMotion = m_history.moves[move++].mover == Mover::Mouse;
                if (rawMotion && m_listening) {
                    m_listening = false;
                    m_scheduler.pointerMoved();
                }
            }
        }
        // Whoever looks at the window at the end sees the ticks slept through counted.
        m_now = std::max(m_now, m_history.end);
        m_scheduler.catchUp();
        return std::move(m_records);
    }

    std::vector<std::int64_t> alarms;
    std::vector<Reading> readings;

private:
    std::int64_t now() const override { return m_now; }
    void setAlarm(std::int64_t time) override { m_alarm = time; }
    void cancelAlarm() override { m_alarm.reset(); }

    PointerReading readPointer() override { return readAt(m_now, false); }

    void askPointerAt(std::int64_t time) override
    {
        EXPECT_GT(time, m_now) << "asked for a time not ahead";
        m_askedFor = time;
    }

    PointerReading readAskedPointer() override
    {
        EXPECT_TRUE(m_askedFor && *m_askedFor <= m_now && *m_askedFor + m_alarmLateness >= m_now)
            << "the answer read at " << m_now << " is not the one asked for this tick";
        const std::optional<std::int64_t> asked = std::exchange(m_askedFor, std::nullopt);
        if (m_answers == AnswersAhead::None)
            return readAt(m_now, false);
        return readAt(asked.value_or(m_now), asked.has_value());
    }

    PointerReading readAt(std::int64_t time, bool asked)
    {
        bool moved = false;
        for (const PointerMove& move : m_history.moves)
            moved = moved || (move.mover == Mover::Mouse && move.time > m_lastReading && move.time <= m_now);
        m_lastReading = m_now;
        m_listening = !moved;
        const QPoint position = m_history.pointerAt(time);
        readings.push_back({ m_now, position, asked });
        return { position.x(), position.y(), moved };
    }

    void show(const TickOutcome& outcome, bool fullRedraw) override
    {
        m_records.push_back(m_window.show(fullRedraw ? redrawAt(m_now) : gridTick(++m_gridTicks), outcome, m_tracker,
                                          fullRedraw, m_now));
    }

    bool timerTickChangesWindow(const TickOutcome& outcome) const override
    {
        return TimerTickChangesWindow(m_window.images(), outcome);
    }

    const History& m_history;
    const std::int64_t m_alarmLateness;
    const AnswersAhead m_answers;
    GazeTracker m_tracker;
    WindowPicture m_window;
    TickScheduler m_scheduler;
    std::vector<TickRecord> m_records;
    std::int64_t m_now = 0;
    std::optional<std::int64_t> m_alarm;
    std::optional<std::int64_t> m_askedFor;
    std::int64_t m_lastReading = -1;
    bool m_listening = false;
    std::int64_t m_gridTicks = 0;
};

std::int64_t dueTime(const TickRecord& record)
{
    return std::stoll(record.tick.substr(record.tick.rfind(' ') + 1)) * (record.tick.starts_with("tick") ? Tick : 1);
}

// Does the history show what its name says? Answers what is missing, or nothing.
std::string missingPremise(Premise premise, const std::vector<TickRecord>& plain)
{
    auto count = [&](const std::function<bool(const TickRecord&)>& test) {
        return std::count_if(plain.begin(), plain.end(), test);
    };
    const auto blinks = count([](const TickRecord& r) { return r.outcome.kind == Kind::ClosedEyes; });
    // A glance starts on the tick that sets holdCount to 1.
    const auto glances = count([](const TickRecord& r) { return r.counts[1] == 1; });
    switch (premise) {
    case Premise::None:
        return {};
    case Premise::SeveralBlinksAndGlances:
        return blinks >= 3 && glances >= 3 ? "" : "fewer than three blinks and three glances";
    case Premise::BlinkFallsDueOnAGlanceTick:
        return count([](const TickRecord& r) { return r.outcome.kind == Kind::ClosedEyes && r.counts[1] == 1; }) > 0
            ? ""
            : "no blink falls due on a glance tick";
    case Premise::RedrawsDuringABlinkAndAHold: {
        const bool inBlink = count([](const TickRecord& r) { return r.tick.starts_with("redraw") && r.counts[0] > 1; })
            > 0;
        const bool inHold = count([](const TickRecord& r) { return r.tick.starts_with("redraw") && r.counts[1] > 1; })
            > 0;
        return inBlink && inHold ? "" : "no redraw falls in both a blink and a hold";
    }
    }
    return {};
}

// Adds full redraws next to the first `count` changes the plain timer draws, by turns a
// millisecond before the tick (its step then moves the change into the redraw itself), a
// millisecond after it, and a tick and a millisecond before it (the change then comes a tick
// earlier than the sleep was planned for).
History withRedrawsNextToChanges(History history, int count)
{
    std::int64_t after = 2'000;
    for (int added = 0; added < count; ++added) {
        const std::vector<TickRecord> records = runPlainTimer(history);
        const auto change = std::find_if(records.begin(), records.end(), [&](const TickRecord& record) {
            return record.tick.starts_with("tick") && record.update != EyesUpdate::Nothing && record.ranAt > after;
        });
        if (change == records.end())
            break;
        constexpr std::int64_t offsets[] = { -1, 1, -Tick - 1 };
        const std::int64_t redraw = change->ranAt + offsets[added % 3];
        history.fullRedraws.insert(std::upper_bound(history.fullRedraws.begin(), history.fullRedraws.end(), redraw),
                                   redraw);
        after = change->ranAt + 1;
    }
    return history;
}

// Both programs' records are the same; ticks slept through changed nothing on the window.
void expectSameTicks(const std::vector<TickRecord>& plain, const std::vector<TickRecord>& sleeping,
                     std::int64_t alarmLateness)
{
    for (std::size_t index = 0; index < std::min(plain.size(), sleeping.size()); ++index)
        ASSERT_TRUE(plain[index].sameAs(sleeping[index]))
            << "first difference at record " << index << "\n  plain:    " << testing::PrintToString(plain[index])
            << "\n  sleeping: " << testing::PrintToString(sleeping[index]);
    EXPECT_EQ(plain.size(), sleeping.size());

    for (const TickRecord& record : sleeping) {
        EXPECT_GE(record.ranAt, dueTime(record)) << record.tick << " ran early";
        if (record.ranAt > dueTime(record) + alarmLateness) {
            EXPECT_EQ(record.update, EyesUpdate::Nothing) << record.tick << " drew late, at " << record.ranAt;
        }
    }
}

class SleepingTicks : public testing::TestWithParam<History> { };

TEST_P(SleepingTicks, ComeOutAsThePlainTimersTickByTick)
{
    const History& history = GetParam();
    const std::vector<TickRecord> plain = runPlainTimer(history);
    ASSERT_EQ(missingPremise(history.premise, plain), "");

    SleepingProgram program(history);
    expectSameTicks(plain, program.run(), 0);
}

// Every grid tick that reads the pointer, moving or resting, reads the answer to a question
// asked for its own time (the fake checks the time): the window then wakes once for it.
TEST_P(SleepingTicks, ReadThePointerOnEveryGridTickFromAnAnswerAskedAhead)
{
    const History& history = GetParam();
    SleepingProgram program(history);
    program.run();
    for (const SleepingProgram::Reading& reading : program.readings) {
        const bool fullRedraw = std::find(history.fullRedraws.begin(), history.fullRedraws.end(), reading.time)
            != history.fullRedraws.end();
        EXPECT_TRUE(reading.asked || fullRedraw) << "the tick at " << reading.time << " asked afresh";
    }
}

// A server that cannot ask ahead: the scheduler asks all the same, and every reading reads
// afresh when it is due.
class SleepingTicksWithoutAnswersAhead : public testing::TestWithParam<History> { };

TEST_P(SleepingTicksWithoutAnswersAhead, ComeOutAsThePlainTimersTickByTick)
{
    SleepingProgram program(GetParam(), 0, AnswersAhead::None);
    expectSameTicks(runPlainTimer(GetParam()), program.run(), 0);
}

constexpr std::int64_t AlarmLateness = 3;

// Timers ring a little late. Nothing happens in between in the histories this runs on (an event
// there could come before a tick in one program and after it in the other), so that changes
// nothing either.
class SleepingTicksWithLateAlarms : public testing::TestWithParam<History> { };

TEST_P(SleepingTicksWithLateAlarms, ComeOutAsThePlainTimersTickByTick)
{
    SleepingProgram program(GetParam(), AlarmLateness);
    expectSameTicks(runPlainTimer(GetParam()), program.run(), AlarmLateness);
}

constexpr QPoint Resting { 300, 200 };

std::vector<History> pointerHistories()
{
    return {
        History { "rest_from_start_across_several_blinks_and_glances",
                  Resting,
                  {},
                  { 1 },
                  180'000,
                  Premise::SeveralBlinksAndGlances },
        History { "move_then_rest_then_move",
                  Resting,
                  mouseWork(507, 3507, Resting) + mouseWork(40'007, 42'007, { -100, 600 })
                      + std::vector<PointerMove> { { 70'333, { 640, 10 } } },
                  { 1 },
                  90'000 },
        // The start-up redraw is tick one of the tracker; a move before grid tick 1 leaves grid
        // tick 121 with a still count of 120 and 122 ticks since the last blink.
        History { "blink_falls_due_on_a_glance_tick",
                  { 250, 30 },
                  { { 107, Resting } },
                  { 1 },
                  40'000,
                  Premise::BlinkFallsDueOnAGlanceTick },
        // Redraws in a quiet stretch, in the first glance's hold and in the blink after it, and
        // next to the changes that follow.
        withRedrawsNextToChanges(History { "full_redraws_in_the_middle_of_a_rest",
                                           Resting,
                                           {},
                                           { 1, 5'003, 5'011, 25'033, 25'037, 26'905, 27'105 },
                                           90'000,
                                           Premise::RedrawsDuringABlinkAndAHold },
                                 12),
        // The window moved by the keyboard or another program: the pointer stands still on the
        // screen but not in the window, and the move is a full redraw.
        History { "window_moved_while_the_pointer_rests",
                  Resting,
                  { { 12'345, { 250, 260 }, Mover::Warp }, { 31'013, { -40, 90 }, Mover::Warp } },
                  { 1, 12'345, 31'013 },
                  60'000 },
        // Slower than a tick: the program falls asleep between the steps.
        History { "mouse_moved_a_step_every_700_ms",
                  Resting,
                  [] {
                      std::vector<PointerMove> steps;
                      for (int step = 0; step < 40; ++step)
                          steps.push_back({ 1'033 + 700 * step, Resting + QPoint(step % 2 ? 9 : -9, step * 3) });
                      return steps;
                  }(),
                  { 1 },
                  45'000 },
        // Far away the eyes keep their poses under a jiggling pointer; the moves still wake.
        History { "jiggling_far_away_without_a_change_of_the_eyes",
                  { 900, 171 },
                  [] {
                      std::vector<PointerMove> steps;
                      for (int step = 0; step < 30; ++step)
                          steps.push_back({ 2'011 + 1'300 * step, { 900 + step % 2, 171 } });
                      return steps;
                  }(),
                  { 1 },
                  45'000 },
        // On an eye's centre column every tick is NoDraw: only the blinks change the window.
        History { "pointer_on_an_eye_centre_column", { 75, 300 }, {}, { 1 }, 90'000 },
    };
}

std::vector<History> withNothingBetweenATickAndItsLateAlarm(std::vector<History> histories)
{
    auto between = [](std::int64_t time) { return time >= Tick && time % Tick <= AlarmLateness; };
    std::erase_if(histories, [&](const History& history) {
        return std::any_of(history.moves.begin(), history.moves.end(),
                           [&](const PointerMove& move) { return between(move.time); })
            || std::any_of(history.fullRedraws.begin(), history.fullRedraws.end(), between);
    });
    return histories;
}

std::string historyName(const testing::TestParamInfo<History>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(PointerHistories, SleepingTicks, testing::ValuesIn(pointerHistories()), historyName);
INSTANTIATE_TEST_SUITE_P(PointerHistories, SleepingTicksWithoutAnswersAhead, testing::ValuesIn(pointerHistories()),
                         historyName);
INSTANTIATE_TEST_SUITE_P(PointerHistories, SleepingTicksWithLateAlarms,
                         testing::ValuesIn(withNothingBetweenATickAndItsLateAlarm(pointerHistories())), historyName);

// While the pointer rests the program wakes for the changes and once a second to look for a
// warp, and for nothing else.
TEST(SleepingTicksAtRest, WakeOnlyForChangesAndOnceASecondForThePointer)
{
    const History history { "rest", Resting, {}, { 1 }, 120'000 };
    SleepingProgram program(history);
    const std::vector<TickRecord> records = program.run();

    std::vector<std::int64_t> changes;
    for (const TickRecord& record : records)
        if (record.update != EyesUpdate::Nothing && record.tick.starts_with("tick"))
            changes.push_back(record.ranAt);
    std::vector<std::int64_t> checks;
    for (const SleepingProgram::Reading& reading : program.readings)
        if (reading.time > 1)
            checks.push_back(reading.time);

    // The first reading on the grid finds the pointer resting; from then on the pointer is asked
    // ahead, a second apart.
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks.front(), Tick);
    for (std::size_t index = 1; index < checks.size(); ++index) {
        EXPECT_EQ(checks[index] - checks[index - 1], 1000) << "reading " << index;
        EXPECT_TRUE(program.readings[index + 1].asked) << "reading " << index;
    }
    for (std::int64_t alarm : program.alarms)
        EXPECT_TRUE(std::find(changes.begin(), changes.end(), alarm) != changes.end()
                    || std::find(checks.begin(), checks.end(), alarm) != checks.end())
            << "woke at " << alarm << " for nothing";
    // Blinks and glances go on while the program sleeps.
    EXPECT_GE(changes.size(), 30u);
}

struct Warp {
    const char* name;
    std::int64_t from; // warps at every 47 ms over the next 1.2 s
};

void PrintTo(const Warp& warp, std::ostream* out)
{
    *out << warp.name;
}

class WarpWhileResting : public testing::TestWithParam<Warp> { };

// A warp makes no motion: it is seen at the next look, at most a second after it.
TEST_P(WarpWhileResting, IsReadWithinASecond)
{
    const QPoint warped { -200, 600 };
    for (std::int64_t time = GetParam().from; time < GetParam().from + 1'200; time += 47) {
        const History history { "warp", Resting, { { time, warped, Mover::Warp } }, { 1 }, time + 5'000 };
        SleepingProgram program(history);
        program.run();

        const auto seen = std::find_if(
            program.readings.begin(), program.readings.end(),
            [&](const SleepingProgram::Reading& reading) { return reading.position == warped; });
        ASSERT_NE(seen, program.readings.end()) << "warped at " << time;
        EXPECT_LE(seen->time, time + 1'000) << "warped at " << time;
        // The pointer rests again where it was warped to: a look a second, no more.
        EXPECT_LE(std::count_if(program.readings.begin(), program.readings.end(),
                                [&](const SleepingProgram::Reading& reading) { return reading.time > seen->time; }),
                  5)
            << "warped at " << time;
    }
}

INSTANTIATE_TEST_SUITE_P(Times, WarpWhileResting,
                         testing::Values(Warp { "in_a_quiet_stretch", 10'003 },
                                         Warp { "during_the_first_glance", 24'403 },
                                         Warp { "during_the_first_blink", 26'803 }),
                         [](const testing::TestParamInfo<Warp>& row) { return std::string(row.param.name); });

} // namespace

} // namespace glowerbox
