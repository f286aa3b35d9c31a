/*
 * Tests StartProcedure against fake services. A parameterised suite checks how long
 * waitForToolbarToSettle waits on a FakeClock from several starting readings. The fixture tests
 * run the whole start with fresh fakes each time: with another copy running, without and with the
 * toolbar window, and with a load that fails. run() gives the main window, or null where the start
 * ends early.
 */
#include "startprocedure.h"

#include "fakerunningcopyactivator.h"
#include "fakeservices.h"
#include "frmquote.h"

#include <QLabel>

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <string>

namespace aphorel {

// The clock's reading at the start, in seconds, and how long the wait is expected to take. For
// example, 100.2 with 2.8 ends at 103.0.
struct SettleCase {
    const char* name;
    double start;
    double waited;
};

class SettleWaitTest : public testing::TestWithParam<SettleCase> { };

TEST_P(SettleWaitTest, EndsAtTheRoundedDeadline)
{
    FakeClock clock(GetParam().start, 0.01);
    StartProcedure::waitForToolbarToSettle(clock);
    EXPECT_NEAR(clock.elapsed(), GetParam().waited, 0.015);
    // Every row waits between 2 and 3 seconds. The 1e-9 allows for floating error and the 0.015
    // matches the nearness allowed above.
    EXPECT_GE(clock.elapsed(), 2.0 - 1e-9);
    EXPECT_LE(clock.elapsed(), 3.0 + 0.015);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, SettleWaitTest,
    testing::Values(SettleCase { "HalfRoundsDownToEven", 100.0, 2.0 }, SettleCase { "HalfRoundsUpToEven", 101.0, 3.0 },
                    SettleCase { "Fraction", 100.2, 2.8 }, SettleCase { "FractionRoundingDown", 100.7, 2.3 },
                    SettleCase { "AcrossMidnight", 86399.0, 3.0 }, SettleCase { "JustBeforeMidnight", 86398.7, 2.3 },
                    SettleCase { "RightAfterMidnight", 0.0, 2.0 }),
    [](const auto& row) { return std::string(row.param.name); });

class StartProcedureTest : public testing::Test {
protected:
    // A new StartProcedure per call, sharing the fixture's fakes and activator.
    std::unique_ptr<frmQuote> run() { return StartProcedure(m_fakes.services(), m_runningCopy).run(); }

    FakeServices m_fakes;
    FakeRunningCopyActivator m_runningCopy;
};

TEST_F(StartProcedureTest, AnotherCopyIsBroughtToTheFrontAndTheStartEnds)
{
    m_fakes.instanceGuard.setAnotherCopyRunning(true);
    m_fakes.windowFinder.addWindow(StartProcedure::ToolbarTitle);
    EXPECT_EQ(run(), nullptr);
    // The caption is matched exactly, with its two trailing spaces.
    EXPECT_EQ(m_runningCopy.requests(), QStringList { "Kestrova Aphorel  " }) << "by the main window's caption";
    // Zero queries and zero event rounds: the start ends before any search for the toolbar or any
    // wait.
    EXPECT_EQ(m_fakes.windowFinder.queries(), 0);
    EXPECT_EQ(m_fakes.clock.eventRounds(), 0);
    EXPECT_TRUE(m_fakes.messageBoxes.boxes().isEmpty());
}

TEST_F(StartProcedureTest, WithoutTheToolbarThereIsNoWait)
{
    const auto window = run();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(m_runningCopy.requests().isEmpty()) << "no other copy to bring forward";
    // One search finds no toolbar, so no event rounds follow.
    EXPECT_EQ(m_fakes.windowFinder.queries(), 1);
    EXPECT_EQ(m_fakes.clock.eventRounds(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), frmQuote::ClientSize);
    EXPECT_EQ(window->windowTitle(), "Kestrova Aphorel  ");
    EXPECT_EQ(window->Label1(0)->text(), "Consistency") << "the quotation of the 14th";
}

TEST_F(StartProcedureTest, TheToolbarDelaysTheWindow)
{
    m_fakes.windowFinder.addWindow(StartProcedure::ToolbarTitle);
    const auto window = run();
    ASSERT_NE(window, nullptr);
    // With the toolbar found, the fake clock has moved on by at least the shortest settle wait.
    EXPECT_GE(m_fakes.clock.elapsed(), 2.0 - 1e-9);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(StartProcedureTest, AFailedLoadStillPlacesAndShowsTheWindow)
{
    // The row the test calls a failed load. The two message boxes it expects do not keep the
    // window from showing.
    m_fakes.settingsStore.setValue("Aphorel", "Info", "Random", "yes");
    const auto window = run();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_fakes.messageBoxes.boxes().size(), 2);
    EXPECT_TRUE(window->isVisible());
}

} // namespace aphorel
