/*
 * Runs BarCommandRunner inside the test process against a frmQuote built on FakeServices, so the
 * date, clipboard, stored settings, random values and program end are all fakes that the tests set
 * and inspect. loadOn must come first: it sets the fake date, builds and loads the window, and
 * only then attaches a runner to it. Commands are triggered by QTest clicks on the window's pic
 * widgets (the index is the BarCommand's value) or by calling run directly. Results are read from
 * the window's selection, its date caption and the fakes' counters. Many cases move the fake date
 * after loading, to check that each command reads the date again.
 */
#include "barcommandrunner.h"

#include "barbutton.h"
#include "fakeservices.h"
#include "frmquote.h"
#include "hoverframe.h"
#include "qtprinters.h"
#include "quotebuildsettings.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace aphorel {

namespace {

class BarCommandRunnerTest : public testing::Test {
protected:
    void loadOn(QDate today)
    {
        // The date is set before Load so that Load takes it as today.
        m_fakes.calendar.setToday(today);
        // A second call replaces the window, and the old window goes with the runner it owns.
        m_window = std::make_unique<frmQuote>(m_fakes.services());
        m_window->Load();
        m_commands = new BarCommandRunner(*m_window, m_fakes.services());
    }
    void clickButton(BarCommand command, Qt::MouseButton button = Qt::LeftButton)
    {
        // The pic index is the command's enum value. The point 10, 8 lies inside the button, and
        // the click goes straight to that widget.
        QTest::mouseClick(m_window->pic(static_cast<int>(command)), button, {}, QPoint(10, 8));
    }

    FakeServices m_fakes;
    std::unique_ptr<frmQuote> m_window;
    BarCommandRunner* m_commands = nullptr; // owned by the window
};

} // namespace

TEST_F(BarCommandRunnerTest, CopyPutsTheQuotationOnTheClipboardExactly)
{
    loadOn({ 2025, 3, 14 });
    m_fakes.clipboard.setText("old");
    clickButton(BarCommand::Copy);
    // The clipboard is cleared once before the new text is set.
    EXPECT_EQ(m_fakes.clipboard.clears(), 1);
    // Four parts joined by blank lines, the last being the program's name.
    EXPECT_EQ(m_fakes.clipboard.text().toUtf8(),
              QByteArray("Consistency\r\n\r\nA foolish consistency is the hobgoblin of little minds.\r\n\r\n"
                         "Ralph Waldo Emerson\r\n\r\nKestrova Aphorel"));
}

TEST_F(BarCommandRunnerTest, CopyTakesTheErrorTextsAsShown)
{
    loadOn({ 2025, 3, 14 });
    // Quote 33 gives the error texts. The third part shows as empty, so it leaves four CR LF pairs
    // in a row.
    m_window->LoadQuote(33);
    clickButton(BarCommand::Copy);
    EXPECT_EQ(m_fakes.clipboard.text().toUtf8(),
              "Error\r\n\r\nAn error has occured. Please report to: " + QByteArray(BuildSettings::ContactEmail)
                  + "\r\n\r\n\r\n\r\nKestrova Aphorel");
}

struct NavigationCase {
    const char* name;
    QDate today;
    // Loaded with LoadQuote just before the command, whatever today is.
    int current;
    BarCommand command;
    int loaded;
};

class NavigationCommandTest : public BarCommandRunnerTest, public testing::WithParamInterface<NavigationCase> { };

TEST_P(NavigationCommandTest, LoadsTheTarget)
{
    const NavigationCase& row = GetParam();
    loadOn(row.today);
    m_window->LoadQuote(static_cast<std::int16_t>(row.current));
    clickButton(row.command);
    EXPECT_EQ(m_window->selection().CurrentQuote(), row.loaded);
    // The caption ends in a space and the shown number.
    EXPECT_TRUE(m_window->TheDate()->text().endsWith(QStringLiteral(" %1").arg(row.loaded)))
        << m_window->TheDate()->text().toStdString();
}

// The wrap cases follow the month's length. In April (30 days), Previous from 1 gives 30 and Next
// from 30 gives 1. In January (31 days), the same happens at 31.
INSTANTIATE_TEST_SUITE_P(
    Commands, NavigationCommandTest,
    testing::Values(NavigationCase { "PreviousFromOneInApril", { 2025, 4, 10 }, 1, BarCommand::Previous, 30 },
                    NavigationCase { "NextFromThirtyInApril", { 2025, 4, 10 }, 30, BarCommand::Next, 1 },
                    NavigationCase { "NextMidMonth", { 2025, 4, 10 }, 12, BarCommand::Next, 13 },
                    NavigationCase { "PreviousMidMonth", { 2025, 4, 10 }, 12, BarCommand::Previous, 11 },
                    NavigationCase { "First", { 2025, 4, 10 }, 17, BarCommand::First, 1 },
                    NavigationCase { "Today", { 2025, 4, 10 }, 17, BarCommand::Today, 10 },
                    NavigationCase { "NextFromTheLastOfJanuary", { 2025, 1, 31 }, 31, BarCommand::Next, 1 },
                    NavigationCase { "PreviousFromOneInJanuary", { 2025, 1, 31 }, 1, BarCommand::Previous, 31 }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BarCommandRunnerTest, InRandomModeNavigationShowsPicksUnderRandomQuotes)
{
    // -1 stored under [Info] Random means random mode is on at load.
    m_fakes.settingsStore.setValue("Aphorel", "Info", "Random", "-1");
    // The fake hands these values out in order, one for each pick.
    m_fakes.randomSource.setValues({ 0.0f, 0.1f, 0.5f, 0.7f, 0.999f });
    loadOn({ 2025, 3, 14 });
    const int expected[] = { 4, 16, 22, 30 };
    const BarCommand commands[] = { BarCommand::First, BarCommand::Previous, BarCommand::Next, BarCommand::Today };
    for (int step = 0; step < 4; ++step) {
        clickButton(commands[step]);
        // Each navigation command shows a fresh pick rather than stepping from the current quote,
        // and the caption stays "Random Quotes".
        EXPECT_EQ(m_window->selection().CurrentQuote(), expected[step]);
        EXPECT_EQ(m_window->TheDate()->text(), "Random Quotes");
    }
    clickButton(BarCommand::Copy);
    // Copy takes the pick that is on show, not today's quote.
    EXPECT_TRUE(m_fakes.clipboard.text().startsWith("Books\r\n\r\nI cannot live without books.")) << "the pick on show";
}

struct MidnightCase {
    const char* name;
    QDate loadedOn;
    QDate commandOn;
    BarCommand command;
    const char* caption;
};

// googletest prints a failing parameter with this function, so it shows the case's name rather
// than the struct's bytes.
void PrintTo(const MidnightCase& row, std::ostream* out)
{
    *out << row.name;
}

class MidnightTest : public BarCommandRunnerTest, public testing::WithParamInterface<MidnightCase> { };

// A window left open across midnight, or a clock set back: a navigation command on another day
// first takes today's number and the month's length anew, so ">>" shows today and no caption
// names a day that the month does not have ("Quote for February 31" on February 1, "March 29"
// on March 1, "February 1" for today after March 1 was set back to February 28).
TEST_P(MidnightTest, ACommandOnAnotherDayTakesTheNewDate)
{
    const MidnightCase& row = GetParam();
    loadOn(row.loadedOn);
    m_fakes.calendar.setToday(row.commandOn);
    clickButton(row.command);
    EXPECT_EQ(m_window->TheDate()->text().toStdString(), row.caption);
}

// Each row loads on one date and runs the command on another. Where the window was left on day 30
// or 31 and the new month is shorter, the Previous rows end on the new month's last day and the
// Next rows on 1.
INSTANTIATE_TEST_SUITE_P(
    Days, MidnightTest,
    testing::Values(
        MidnightCase {
            "TodayIntoFebruary", { 2025, 1, 31 }, { 2025, 2, 1 }, BarCommand::Today, "Quote for February 1" },
        MidnightCase { "TodayAfterLeapDay", { 2024, 2, 29 }, { 2024, 3, 1 }, BarCommand::Today, "Quote for March 1" },
        MidnightCase { "TodayNextDay", { 2025, 3, 14 }, { 2025, 3, 15 }, BarCommand::Today, "Quote for March 15" },
        MidnightCase { "TodayNewYear", { 2024, 12, 31 }, { 2025, 1, 1 }, BarCommand::Today, "Quote for January 1" },
        MidnightCase {
            "PreviousIntoFebruary", { 2025, 1, 31 }, { 2025, 2, 1 }, BarCommand::Previous, "Quote for February 28" },
        MidnightCase {
            "PreviousIntoApril", { 2025, 3, 31 }, { 2025, 4, 2 }, BarCommand::Previous, "Quote for April 30" },
        MidnightCase { "NextIntoFebruary", { 2025, 1, 30 }, { 2025, 2, 1 }, BarCommand::Next, "Quote for February 1" },
        MidnightCase {
            "NextIntoALeapFebruary", { 2024, 1, 29 }, { 2024, 2, 1 }, BarCommand::Next, "Quote for February 1" },
        MidnightCase {
            "FirstIntoFebruary", { 2025, 1, 31 }, { 2025, 2, 1 }, BarCommand::First, "Quote for February 1" },
        // A clock set back: ">>" shows the clock's today, and no caption names a day its month
        // does not have.
        MidnightCase {
            "TodayAfterTheClockWentBack", { 2025, 3, 14 }, { 2025, 3, 13 }, BarCommand::Today, "Quote for March 13" },
        MidnightCase { "TodayAfterTheClockWentBackIntoFebruary",
                       { 2025, 3, 1 },
                       { 2025, 2, 28 },
                       BarCommand::Today,
                       "Quote for February 28" },
        MidnightCase { "PreviousAfterTheClockWentBackIntoFebruary",
                       { 2025, 3, 1 },
                       { 2025, 2, 28 },
                       BarCommand::Previous,
                       "Quote for February 28" },
        MidnightCase { "NextAfterTheClockWentBackIntoFebruary",
                       { 2025, 3, 30 },
                       { 2025, 2, 28 },
                       BarCommand::Next,
                       "Quote for February 1" }),
    [](const auto& row) { return std::string(row.param.name); });

// A window left open for months, the date moving on between commands and now and then set back a
// day: no caption ever names a day its month does not have, and ">>" always shows today.
TEST_F(BarCommandRunnerTest, AWindowOpenForMonthsNeverNamesADayTheMonthDoesNotHave)
{
    QDate today(2023, 12, 20);
    loadOn(today);
    const BarCommand commands[] = { BarCommand::First, BarCommand::Previous, BarCommand::Next, BarCommand::Today };
    // A fixed seed makes the walk, and any failing step it reports, the same on every run.
    std::mt19937 engine(29);
    for (int step = 0; step < 2000; ++step) {
        // 7 of 21 draws move a day forward, 3 move a day back and 11 stay. The average drift is
        // 4/21 day per step, about 381 days over 2000 steps, well past the 164 days from
        // 2023-12-20 to 2024-06-01.
        const unsigned draw = engine() % 21;
        today = today.addDays(draw < 7 ? 1 : draw < 10 ? -1 : 0);
        m_fakes.calendar.setToday(today);
        const BarCommand command = commands[engine() % std::size(commands)];
        // Called directly rather than through a click, so 2000 steps stay quick.
        m_commands->run(command);
        const QString caption = m_window->TheDate()->text();
        // toInt gives 0 for a last word that is not a number, which fails the range check.
        const int day = caption.section(QLatin1Char(' '), -1).toInt();
        ASSERT_TRUE(day >= 1 && day <= today.daysInMonth())
            << today.toString(Qt::ISODate).toStdString() << ": " << caption.toStdString();
        ASSERT_TRUE(caption.startsWith(QStringLiteral("Quote for ") + m_fakes.calendar.monthName(today.month())));
        if (command == BarCommand::Today) {
            // Only Today must land on today's day. The other commands only have to stay inside the
            // month.
            ASSERT_EQ(day, today.day()) << today.toString(Qt::ISODate).toStdString();
        }
    }
    // Guards the walk itself: had it not moved far enough, the checks above would have met too few
    // month ends.
    EXPECT_GE(today, QDate(2024, 6, 1)) << "the walk did not cross enough month ends";
}

// The random-mode toggle on a later day takes the new date too, for the commands that follow.
TEST_F(BarCommandRunnerTest, TheToggleOnALaterDayTakesTheNewDate)
{
    loadOn({ 2025, 1, 31 });
    m_fakes.calendar.setToday({ 2025, 2, 1 });
    // A click on the date caption switches random mode, here on a day later than the load.
    QTest::mouseClick(m_window->TheDate(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(m_window->TheDate()->text().toStdString(), "Random Quotes");
    EXPECT_EQ(m_window->selection().TodayQuote(), 1);
    // Today's number and the month's length come from February 1, not from January 31 at load.
    EXPECT_EQ(m_window->selection().LastDay(), 28);
}

TEST_F(BarCommandRunnerTest, AnyMouseButtonRunsTheCommand)
{
    loadOn({ 2025, 3, 14 });
    // From 14, the right button moves to 15 and the middle button to 16.
    clickButton(BarCommand::Next, Qt::RightButton);
    EXPECT_EQ(m_window->selection().CurrentQuote(), 15);
    clickButton(BarCommand::Next, Qt::MiddleButton);
    EXPECT_EQ(m_window->selection().CurrentQuote(), 16);
    clickButton(BarCommand::Close, Qt::RightButton);
    // The fake counts requests to end, so the test process keeps running.
    EXPECT_EQ(m_fakes.programControl.ends(), 1);
}

TEST_F(BarCommandRunnerTest, ThePressedButtonKeepsThePointerUntilTheRelease)
{
    loadOn({ 2025, 3, 14 });
    m_window->show();
    // Events sent through the QWindow need a shown, exposed window, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // pic(0) and pic(2) are the buttons this test treats as Close and Copy, and Box(n) is the
    // hover frame for pic(n).
    const QPoint onClose = m_window->pic(0)->geometry().center();
    const QPoint onCopy = m_window->pic(2)->geometry().center();

    // Through the window, so Qt picks the receiver as it would for a real pointer.
    QWindow* window = m_window->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, onClose);
    QTest::mouseMove(window, onCopy);
    // While a button is held, the press keeps the pointer, so passing over another button does not
    // show that button's frame.
    EXPECT_TRUE(m_window->Box(2)->isHidden()) << "no other frame while the button is held";
    EXPECT_FALSE(m_window->Box(0)->isHidden());
    QTest::mouseRelease(window, Qt::LeftButton, {}, onCopy);

    // The release over Copy still runs the pressed button's command, which ends the program once.
    EXPECT_EQ(m_fakes.programControl.ends(), 1);
    EXPECT_EQ(m_fakes.clipboard.clears(), 0) << "Copy did not run";
}

TEST_F(BarCommandRunnerTest, AboutAndHelpRunWhatTheyWereGiven)
{
    loadOn({ 2025, 3, 14 });
    int abouts = 0;
    int helps = 0;
    // These clicks come before any callback is set, so they reach neither counter.
    clickButton(BarCommand::About);
    clickButton(BarCommand::Help);
    m_commands->setShowAbout([&] { ++abouts; });
    m_commands->setShowHelp([&] { ++helps; });
    clickButton(BarCommand::About);
    clickButton(BarCommand::Help);
    clickButton(BarCommand::Help);
    // Only the clicks after the setters count: one About and two Help.
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(helps, 2);
}

} // namespace aphorel
