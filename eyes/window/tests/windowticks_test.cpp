#include "eyeimages.h"
#include "gazetracker.h"
#include "pointerreader.h"
#include "syntheticeyeimages.h"
#include "windowticks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

// When the window's ticks run, with a pointer reader that answers questions asked ahead (as the
// X11 reader does) or cannot ask ahead (Qt's, or an X server without SYNC). The pointer moves all
// the time here, so every grid tick reads it.

namespace glowerbox {
namespace {

using namespace std::chrono_literals;

class FakePointerReader final : public PointerReader {
public:
    enum class Kind { Fresh, Asked };

    explicit FakePointerReader(bool answersAhead)
        : m_answersAhead(answersAhead)
    {
        m_clock.start();
    }

    Reading read() override
    {
        readings.push_back({ Kind::Fresh, m_clock.elapsed() });
        return { QPoint(900, 171 + static_cast<int>(readings.size())), true };
    }

    bool askAhead(std::chrono::milliseconds delay) override
    {
        askedFor.push_back(m_clock.elapsed() + delay.count());
        return m_answersAhead;
    }

    Reading readAsked() override
    {
        readings.push_back({ Kind::Asked, m_clock.elapsed() });
        return { QPoint(900, 171 + static_cast<int>(readings.size())), true };
    }

    void setAnswerListener(const std::function<void()>& listener) override { m_answerListener = listener; }

    // The answer to the question asked last comes in.
    void answer() const { m_answerListener(); }

    struct Read {
        Kind kind;
        qint64 at; // milliseconds since the reader was made
    };
    std::vector<Read> readings;
    std::vector<qint64> askedFor; // the times asked for, in the same milliseconds

private:
    const bool m_answersAhead;
    QElapsedTimer m_clock;
    std::function<void()> m_answerListener;
};

class WindowTicksTest : public testing::Test {
protected:
    // Starts the ticks with a reader; returns it.
    FakePointerReader& start(bool answersAhead)
    {
        images.LoadEyeImages(SyntheticEyeImages::make());
        auto reader = std::make_unique<FakePointerReader>(answersAhead);
        FakePointerReader& fake = *reader;
        ticks = new WindowTicks(&window, images, tracker, std::move(reader));
        ticks->start();
        return fake;
    }

    static void waitUntil(const std::function<bool()>& condition)
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition() && waited.elapsed() < 3000)
            QTest::qWait(5);
    }

    QWidget window;
    EyeImages images;
    GazeTracker tracker;
    WindowTicks* ticks = nullptr; // owned by the window
};

TEST_F(WindowTicksTest, ATickAskedAheadRunsWhenItsAnswerComes)
{
    FakePointerReader& reader = start(true);
    ASSERT_EQ(reader.askedFor.size(), 1u) << "the first tick is asked for ahead";
    EXPECT_NEAR(static_cast<double>(reader.askedFor.front()), 200.0, 50.0);
    EXPECT_TRUE(reader.readings.empty());

    reader.answer();
    ASSERT_EQ(reader.readings.size(), 1u) << "the answer did not run the tick";
    EXPECT_EQ(reader.readings.front().kind, FakePointerReader::Kind::Asked);
    // The next tick is asked for at once, on the grid.
    ASSERT_EQ(reader.askedFor.size(), 2u);
    EXPECT_NEAR(static_cast<double>(reader.askedFor[1] - reader.askedFor[0]), 200.0, 1.0); // whole milliseconds
}

// The timer stays set for an answer that does not come: the tick runs a little late, reading
// whatever the reader has then.
TEST_F(WindowTicksTest, WithoutItsAnswerATickRunsAGraceAfterItsTime)
{
    FakePointerReader& reader = start(true);
    waitUntil([&] { return !reader.readings.empty(); });
    ASSERT_FALSE(reader.readings.empty()) << "the ticks stopped";
    EXPECT_EQ(reader.readings.front().kind, FakePointerReader::Kind::Asked);
    // The reader's clock and the window's count whole milliseconds apart: one may be off by one.
    EXPECT_GE(reader.readings.front().at, reader.askedFor.front() + WindowTicks::AnswerGraceMilliseconds - 1);
}

// A reader that cannot ask ahead is read when each tick falls due, every 200 ms.
TEST_F(WindowTicksTest, AReaderThatCannotAskAheadIsReadOnTheTimer)
{
    FakePointerReader& reader = start(false);
    waitUntil([&] { return reader.readings.size() >= 3; });
    ASSERT_GE(reader.readings.size(), 3u) << "the ticks stopped";
    for (std::size_t tick = 0; tick < 3; ++tick)
        EXPECT_GE(reader.readings[tick].at, reader.askedFor[tick] - 1) << "tick " << tick + 1 << " ran early";
}

} // namespace
} // namespace glowerbox

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
