#include "directdisplay.h"
#include "x11timedpointerquery.h"
#include "xsession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The question asked ahead is answered with the pointer as it is at the time asked for, and the
// answer is there when that time comes. (A reading that had to wait for the server would take a
// round trip, well under the bounds here; the bounds catch a question held for the wrong time.)

namespace glowerbox {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class TimedPointerQuery : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        ASSERT_TRUE(display.isConnected());
        display.warp(before);
        query = X11TimedPointerQuery::connect(session.display().toLocal8Bit().constData(), rootWindow());
        ASSERT_NE(query, nullptr) << "the server has SYNC with SERVERTIME";
    }

    std::uint32_t rootWindow() const
    {
        xcb_connection_t* connection = xcb_connect(session.display().toLocal8Bit().constData(), nullptr);
        const std::uint32_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_disconnect(connection);
        return root;
    }

    // Reads the answer at `at` after `start`; how long the reading took goes to `waited`.
    std::optional<QPoint> answerAt(Clock::time_point start, std::chrono::milliseconds at, Clock::duration& waited)
    {
        std::this_thread::sleep_until(start + at);
        const Clock::time_point reading = Clock::now();
        const std::optional<QPoint> answer = query->answer();
        waited = Clock::now() - reading;
        return answer;
    }

    XSession session;
    DirectDisplay display { session.display() };
    std::unique_ptr<X11TimedPointerQuery> query;
    const QPoint before { 100, 100 };
    const QPoint after { 700, 500 };
};

TEST_F(TimedPointerQuery, TellsWhereThePointerIsAtTheTimeAskedForWithoutWaiting)
{
    const Clock::time_point start = Clock::now();
    query->ask(600ms);
    std::this_thread::sleep_until(start + 200ms);
    display.warp(after);

    Clock::duration waited;
    EXPECT_EQ(answerAt(start, 600ms, waited), after) << "answered when asked, not when asked for";
    EXPECT_LT(waited, 100ms) << "the answer was not there yet";
    EXPECT_FALSE(query->hasFailed());
}

// The server answers a connection's questions in order: a question held for later holds the
// next one too, which must then be held for less.
TEST_F(TimedPointerQuery, ASecondQuestionIsHeldOnlyUntilItsOwnTime)
{
    const Clock::time_point start = Clock::now();
    query->ask(400ms);
    query->ask(700ms);
    std::this_thread::sleep_until(start + 550ms);
    display.warp(after);

    Clock::duration waited;
    EXPECT_EQ(answerAt(start, 700ms, waited), after);
    EXPECT_LT(waited, 100ms) << "the second question was held too long";
}

TEST_F(TimedPointerQuery, AQuestionForATimeTheConnectionIsHeldPastIsNotAsked)
{
    query->ask(600ms);
    query->ask(100ms);
    const Clock::time_point reading = Clock::now();
    EXPECT_EQ(query->answer(), std::nullopt);
    EXPECT_LT(Clock::now() - reading, 100ms) << "waited for the question held before";
    EXPECT_FALSE(query->hasFailed());

    // Once that question is answered, the connection is free again.
    std::this_thread::sleep_for(700ms);
    query->ask(200ms);
    Clock::duration waited;
    EXPECT_EQ(answerAt(Clock::now(), 200ms, waited), before);
}

} // namespace

} // namespace glowerbox
