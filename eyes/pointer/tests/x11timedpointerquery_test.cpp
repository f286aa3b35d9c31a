#include "directdisplay.h"
#include "x11timedpointerquery.h"
#include "xsession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <poll.h>

// A question asked ahead is answered at the time asked for, not before, with the pointer as it
// is then; the answer wakes whoever sleeps on the connection, and nothing else does. The upper
// bounds are loose (a busy machine answers late); the lower ones catch a question held for the
// wrong time.

namespace glowerbox {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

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

    // Sleeps on the connection as the program does; how long after `start` it woke, if it did
    // within `limit` of `start`.
    std::optional<milliseconds> wokenAfter(Clock::time_point start, milliseconds limit) const
    {
        for (;;) {
            const auto left = std::chrono::ceil<milliseconds>(start + limit - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd socket { query->fileDescriptor(), POLLIN, 0 };
            if (poll(&socket, 1, static_cast<int>(left.count())) == 1)
                return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
        }
    }

    bool isReadable() const
    {
        pollfd socket { query->fileDescriptor(), POLLIN, 0 };
        return poll(&socket, 1, 0) == 1;
    }

    XSession session;
    DirectDisplay display { session.display() };
    std::unique_ptr<X11TimedPointerQuery> query;
    const QPoint before { 100, 100 };
    const QPoint after { 700, 500 };
};

TEST_F(TimedPointerQuery, AnswersAtTheTimeAskedForWithThePointerAsItIsThen)
{
    const Clock::time_point start = Clock::now();
    query->ask(600ms);
    EXPECT_TRUE(query->hasQuestion());
    EXPECT_FALSE(query->isIdle());
    std::this_thread::sleep_until(start + 200ms);
    display.warp(after);
    EXPECT_FALSE(query->hasAnswer()) << "answered before the time asked for";

    const std::optional<milliseconds> woken = wokenAfter(start, 2s);
    ASSERT_TRUE(woken) << "no answer came";
    EXPECT_GE(woken->count(), 598) << "answered before the time asked for";
    EXPECT_LE(woken->count(), 900);
    EXPECT_TRUE(query->hasAnswer());
    EXPECT_EQ(query->answer(), after) << "answered when asked, not when asked for";
    EXPECT_FALSE(query->hasFailed());
    EXPECT_TRUE(query->isIdle());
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

    // The first question's answer, forgotten, is dropped as it is read.
    while (!query->hasAnswer())
        ASSERT_TRUE(wokenAfter(start, 2s)) << "no answer came";
    const Clock::duration answered = Clock::now() - start;
    EXPECT_GE(answered, 698ms);
    EXPECT_LE(answered, 1000ms) << "the second question was held too long";
    EXPECT_EQ(query->answer(), after);
}

TEST_F(TimedPointerQuery, AQuestionForATimeTheConnectionIsHeldPastIsNotAsked)
{
    query->ask(600ms);
    query->ask(100ms);
    EXPECT_FALSE(query->hasQuestion());
    EXPECT_FALSE(query->isFreeBy(100ms));
    EXPECT_TRUE(query->isFreeBy(700ms));
    const Clock::time_point reading = Clock::now();
    EXPECT_EQ(query->answer(), std::nullopt);
    EXPECT_LT(Clock::now() - reading, 100ms) << "waited for the question held before";
    EXPECT_FALSE(query->hasFailed());

    // Once that question is answered, the connection is free again, and the forgotten answer
    // wakes nobody.
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(query->isIdle());
    const Clock::time_point start = Clock::now();
    query->ask(300ms);
    EXPECT_FALSE(isReadable()) << "the forgotten answer is still waiting to be read";
    const std::optional<milliseconds> woken = wokenAfter(start, 2s);
    ASSERT_TRUE(woken);
    EXPECT_GE(woken->count(), 298);
    EXPECT_EQ(query->answer(), before);
}

} // namespace

} // namespace glowerbox
