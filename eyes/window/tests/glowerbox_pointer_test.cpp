#include "directdisplay.h"
#include "eyegeometry.h"
#include "runningeyes.h"
#include "samecolours.h"
#include "settledstrip.h"
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

// How the eyes read the pointer, as the running program shows it: on scaled screens they still
// sleep while it rests and look where Qt's coordinates put it; a moving pointer costs one wakeup
// a tick; a server held up for a while does not leave them on a costlier path.

namespace glowerbox {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// How often all threads of a process went to sleep and woke again (voluntary context switches).
long long wakeupsOf(qint64 pid)
{
    long long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return total;
}

// Wakeups a second over the next `duration`.
double wakeupsPerSecond(qint64 pid, Clock::duration duration)
{
    const long long before = wakeupsOf(pid);
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(duration);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return static_cast<double>(wakeupsOf(pid) - before) / seconds;
}

// A program asleep at rest wakes once a second to look at the pointer (and for a glance or a
// blink now and then); one that polls the pointer wakes twice every 200 ms tick, ten times.
constexpr double RestingWakeupsAtMost = 2.5;
// A moving pointer: one wakeup a 200 ms tick, where asking at the tick took two.
constexpr double MovingWakeupsAtMost = 7.0;

// The eyes' window on a screen whose Qt coordinates are its pixels shrunk by `factor` about the
// monitor's top-left corner `origin`.
struct ScaledWindow {
    QRect native; // in the X server's pixels
    QPoint origin;
    double factor;

    QPoint logicalCorner() const { return toLogical(native.topLeft()); }
    QPoint toLogical(QPoint pixel) const
    {
        return origin + QPoint(qRound((pixel.x() - origin.x()) / factor), qRound((pixel.y() - origin.y()) / factor));
    }
    QPoint toNative(QPoint logical) const
    {
        return origin
            + QPoint(qRound((logical.x() - origin.x()) * factor), qRound((logical.y() - origin.y()) * factor));
    }

    // The eye strip on screen shrunk back to the picture's pixels: each taken at its middle.
    QImage strip(const DirectDisplay& display) const
    {
        const QImage screen = display.grab(native);
        QImage strip(EyeGeometry::StripArea.size(), QImage::Format_RGB32);
        if (screen.isNull())
            return {};
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x) {
                const QPoint picture = EyeGeometry::StripArea.topLeft() + QPoint(x, y);
                const QPoint pixel(static_cast<int>(std::floor((picture.x() + 0.5) * factor)),
                                   static_cast<int>(std::floor((picture.y() + 0.5) * factor)));
                if (!screen.rect().contains(pixel))
                    return {};
                strip.setPixel(x, y, screen.pixel(pixel));
            }
        return strip;
    }
};

// Moves the pointer like a mouse to the server's pixel `native`, `logical` for Qt, or warps it
// there, and waits for the eyes to look at it as the unscaled eyes would. The case must tell Qt's
// coordinates from the server's pixels.
void expectEyesFollow(const DirectDisplay& display, const ScaledWindow& window, QPoint logical, QPoint native,
                      bool likeMouse)
{
    const QImage expected = settledStrip(logical - window.logicalCorner());
    ASSERT_NE(expected, settledStrip(native - window.native.topLeft()))
        << "the eyes would look the same at the server's pixels";
    if (likeMouse)
        display.moveLikeMouse(native);
    else
        display.warp(native);
    QImage seen;
    waitUntil(
        [&] {
            seen = window.strip(display);
            return sameColours(seen, expected);
        },
        5s);
    EXPECT_TRUE(sameColours(seen, expected))
        << (likeMouse ? "moved" : "warped") << " to " << native.x() << "," << native.y() << " (" << logical.x() << ","
        << logical.y() << " for Qt)" << keepForInspection(seen, expected);
}

// The same for a point on the window's own monitor.
void expectEyesFollow(const DirectDisplay& display, const ScaledWindow& window, QPoint logical, bool likeMouse)
{
    expectEyesFollow(display, window, logical, window.toNative(logical), likeMouse);
}

struct Scaling {
    const char* name;
    const char* variable; // set in the program's environment, or
    const char* value;
    int xftDpi; // given to the X server's resources, as desktops set a larger font size
    double factor; // what it makes Qt's device pixel ratio
};

void PrintTo(const Scaling& scaling, std::ostream* out)
{
    *out << scaling.name;
}

class ScaledEyes : public testing::TestWithParam<Scaling> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        ASSERT_TRUE(display.isConnected());
        if (GetParam().xftDpi != 0) {
            ASSERT_TRUE(resources.open());
            resources.write(QByteArray("Xft.dpi: ") + QByteArray::number(GetParam().xftDpi) + '\n');
            resources.close();
            ASSERT_EQ(session.tool(QStringLiteral("xrdb"), { QStringLiteral("-merge"), resources.fileName() }).exitCode,
                      0);
        }
        QProcessEnvironment environment;
        if (GetParam().variable != nullptr)
            environment.insert(QString::fromLatin1(GetParam().variable), QString::fromLatin1(GetParam().value));
        // Near the first monitor's corner, where every monitor layout has the first monitor.
        eyes = startEyes(session, { 100, 100 }, environment);
    }

    XSession session;
    DirectDisplay display { session.display() };
    QTemporaryFile resources;
    RunningEyes eyes;
};

TEST_P(ScaledEyes, SleepWhileThePointerRestsAndLookWhereItIsForQt)
{
    ASSERT_FALSE(eyes.window.isEmpty());
    const double factor = GetParam().factor;
    const ScaledWindow window { eyes.geometry, QPoint(0, 0), factor };
    // Within a pixel of rounding either way: at 1.5 metacity makes the window 288 pixels wide
    // where the other managers make it 287 (286.5 unrounded).
    ASSERT_NEAR(window.native.width(), 191 * factor, 2.0) << "not scaled as the case says";
    ASSERT_NEAR(window.native.height(), 219 * factor, 2.0);

    std::this_thread::sleep_for(1500ms);
    const double resting = wakeupsPerSecond(eyes.process->processId(), 4s);
    RecordProperty("resting_wakeups_per_second", QString::number(resting, 'f', 2).toStdString());
    EXPECT_LE(resting, RestingWakeupsAtMost) << "the pointer is polled";

    const QPoint corner = window.logicalCorner();
    // Level with the eyes and left of both (read as the server's pixels: below them); right of
    // and below them; above and between them.
    expectEyesFollow(display, window, corner + QPoint(20, 71), true);
    expectEyesFollow(display, window, corner + QPoint(150, 100), false);
    expectEyesFollow(display, window, corner + QPoint(99, 10), true);
}

INSTANTIATE_TEST_SUITE_P(Scalings, ScaledEyes,
                         testing::Values(Scaling { "qt_scale_factor_2", "QT_SCALE_FACTOR", "2", 0, 2.0 },
                                         Scaling { "qt_scale_factor_1_5", "QT_SCALE_FACTOR", "1.5", 0, 1.5 },
                                         Scaling { "xft_dpi_144", nullptr, nullptr, 144, 1.5 },
                                         Scaling { "xft_dpi_120", nullptr, nullptr, 120, 1.25 }),
                         [](const testing::TestParamInfo<Scaling>& row) { return std::string(row.param.name); });

// One monitor at 2 beside one unscaled (QT_SCREEN_SCALE_FACTORS, which KDE Plasma sets per
// monitor): Qt leaves a gap between them, 512 pixels wide, that the server's pixels do not have.
TEST(EyesOnMonitorsOfTwoScales, LookWhereThePointerIsForQtOnEither)
{
    XSession::Options options;
    options.width = 2048;
    options.height = 768;
    options.monitors = { QRect(0, 0, 1024, 768), QRect(1024, 0, 1024, 768) };
    XSession session(options);
    ASSERT_TRUE(session.isRunning());
    if (session.windowManager() == WindowManager::Xfwm4)
        GTEST_SKIP() << "xfwm4 does not know monitors cut out of one Xvfb screen and keeps windows off them";
    const DirectDisplay display(session.display());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("M0=1;M1=2"));
    const RunningEyes eyes = startEyes(session, { 1100, 100 }, environment);
    ASSERT_FALSE(eyes.window.isEmpty());
    const ScaledWindow window { eyes.geometry, QPoint(1024, 0), 2.0 };
    ASSERT_EQ(window.native.size(), EyeGeometry::PictureSize * 2) << "not on the scaled monitor";

    std::this_thread::sleep_for(1500ms);
    EXPECT_LE(wakeupsPerSecond(eyes.process->processId(), 4s), RestingWakeupsAtMost) << "the pointer is polled";

    // On the scaled monitor, level with the eyes and left of both.
    expectEyesFollow(display, window, window.logicalCorner() + QPoint(20, 71), true);
    // On the unscaled one, whose pixels are Qt's: level with the eyes for Qt, above them when
    // counted from the window's pixels.
    const QPoint unscaled(1000, window.logicalCorner().y() + 71);
    expectEyesFollow(display, window, unscaled, unscaled, true);
    expectEyesFollow(display, window, window.logicalCorner() + QPoint(99, 10), false);
}

// Moves the pointer like a mouse round a loop away from the window, a new point every 50 ms, until
// told to stop; its last point is where it stops.
class MouseWork {
public:
    explicit MouseWork(const QString& displayName)
        : m_thread([this, displayName] {
            const DirectDisplay display(displayName);
            for (int step = 0; !m_stop; ++step) {
                const double angle = step * 0.3;
                display.moveLikeMouse(QPoint(750 + static_cast<int>(150 * std::cos(angle)),
                                             600 + static_cast<int>(100 * std::sin(angle))));
                std::this_thread::sleep_for(50ms);
            }
            display.moveLikeMouse(Last);
            // Closing the connection straight after a request can lose it (seen after the
            // server was held up).
            display.sync();
        })
    {
    }
    ~MouseWork() { stop(); }
    MouseWork(const MouseWork&) = delete;
    MouseWork& operator=(const MouseWork&) = delete;

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    static constexpr QPoint Last { 900, 700 };

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

class MovingPointer : public testing::TestWithParam<Scaling> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        ASSERT_TRUE(display.isConnected());
        QProcessEnvironment environment;
        if (GetParam().variable != nullptr)
            environment.insert(QString::fromLatin1(GetParam().variable), QString::fromLatin1(GetParam().value));
        eyes = startEyes(session, { 100, 100 }, environment);
        ASSERT_FALSE(eyes.window.isEmpty());
        window = { eyes.geometry, QPoint(0, 0), GetParam().factor };
        std::this_thread::sleep_for(1500ms);
    }

    // The eyes settle on where the mouse work left the pointer.
    void expectEyesOnTheLastPoint()
    {
        const QImage expected = settledStrip(window.toLogical(MouseWork::Last) - window.logicalCorner());
        QImage seen;
        waitUntil(
            [&] {
                seen = window.strip(display);
                return sameColours(seen, expected);
            },
            5s);
        EXPECT_TRUE(sameColours(seen, expected)) << keepForInspection(seen, expected);
    }

    XSession session;
    DirectDisplay display { session.display() };
    RunningEyes eyes;
    ScaledWindow window;
};

// Each tick's pointer is asked for ahead and its answer wakes the tick: one wakeup a tick, also
// where a scaled picture is larger than the socket takes at once.
TEST_P(MovingPointer, CostsOneWakeupATick)
{
    MouseWork mouse(session.display());
    // The move out of rest first.
    std::this_thread::sleep_for(1s);
    const double moving = wakeupsPerSecond(eyes.process->processId(), 4s);
    RecordProperty("moving_wakeups_per_second", QString::number(moving, 'f', 2).toStdString());
    EXPECT_LE(moving, MovingWakeupsAtMost);
    mouse.stop();
    expectEyesOnTheLastPoint();
}

// The server stops answering for a second (the questions asked ahead go unanswered) and then
// goes on: the eyes follow again and ask ahead again.
TEST_P(MovingPointer, AfterTheServerWasHeldUpStillCostsOneWakeupATick)
{
    MouseWork mouse(session.display());
    std::this_thread::sleep_for(1s);
    session.holdServer(1s);
    std::this_thread::sleep_for(1s);
    EXPECT_LE(wakeupsPerSecond(eyes.process->processId(), 4s), MovingWakeupsAtMost);
    mouse.stop();
    expectEyesOnTheLastPoint();
}

INSTANTIATE_TEST_SUITE_P(Scalings, MovingPointer,
                         testing::Values(Scaling { "unscaled", nullptr, nullptr, 0, 1.0 },
                                         Scaling { "qt_scale_factor_2", "QT_SCALE_FACTOR", "2", 0, 2.0 }),
                         [](const testing::TestParamInfo<Scaling>& row) { return std::string(row.param.name); });

} // namespace

} // namespace glowerbox
