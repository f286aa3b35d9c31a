#include "placement.h"
#include "sessionbus.h"
#include "xsession.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace aphorel {

using namespace std::chrono_literals;

// Where the viewer's windows appear and which of them comes to the front, on whatever desktop
// the session runs: a bare server, a window manager, one monitor or several (see
// add_window_tests). Expectations come from the session's monitors and the frames the window
// manager draws.

namespace {

const QString mainTitle = QStringLiteral("Kestrova Aphorel  ");
const QString aboutTitle = QStringLiteral("About Aphorel");
const QString helpTitle = QStringLiteral("Aphorel Help");
const QSize mainClientSize(385, 263);
const QSize aboutClientSize(355, 328);
const QSize helpClientSize(520, 440);
// In Qt's pixels of the main window and the About window.
const QPoint aboutButton(283 + 44, 204 + 10);
const QPoint helpButton(194 + 44, 204 + 10);
const QPoint okButton(140 + 37, 300 + 11);

std::string describe(const QRect& rect)
{
    std::ostringstream out;
    out << rect.width() << "x" << rect.height() << "+" << rect.x() << "+" << rect.y();
    return out.str();
}

std::string describe(const std::vector<QPoint>& places)
{
    std::ostringstream out;
    for (const QPoint& place : places)
        out << " (" << place.x() << ", " << place.y() << ")";
    return out.str();
}

// The frame's middle within a pixel of the monitor's middle (compared doubled, so half pixels
// count exactly).
bool isCentredOn(const QRect& frame, const QRect& monitor)
{
    return std::abs(2 * frame.x() + frame.width() - (2 * monitor.x() + monitor.width())) <= 2
        && std::abs(2 * frame.y() + frame.height() - (2 * monitor.y() + monitor.height())) <= 2;
}

// A client area of the expected size: a scaled size may be rounded either way (at 1.5 metacity
// makes 394.5 pixels 396 where Qt asks for 395).
bool hasSize(const QRect& clientArea, QSize expected)
{
    return std::abs(clientArea.width() - expected.width()) <= 1
        && std::abs(clientArea.height() - expected.height()) <= 1;
}

class AphorelDesktopTest : public testing::Test {
protected:
    AphorelDesktopTest() = default;
    explicit AphorelDesktopTest(const XSession::Options& options)
        : m_session(options)
    {
    }

    // Starts the viewer with the pointer on the monitor, near its corner away from the screen's
    // origin; the main window's id, or empty.
    QString startWithPointerOn(const QRect& monitor, const QProcessEnvironment& environment = {})
    {
        const QPoint pointer = monitor.bottomRight() - QPoint(20, 20);
        m_session.movePointer(pointer.x(), pointer.y());
        QProcessEnvironment combined = m_startEnvironment;
        combined.insert(environment);
        m_program = m_session.start(QStringLiteral(APHOREL_PATH), {}, {}, combined);
        return m_session.waitForWindow(mainTitle, 30s);
    }
    // Waits until the window with its frame is centred on the monitor; answers where it is.
    QRect waitUntilCentred(const QString& window, QSize clientSize, const QRect& monitor)
    {
        QRect frame;
        waitUntil(
            [&] {
                frame = m_session.frameGeometry(window);
                return hasSize(m_session.geometry(window), clientSize) && isCentredOn(frame, monitor);
            },
            10s);
        return frame;
    }
    void endProgram()
    {
        m_program->kill();
        m_program->waitForFinished(10000);
        ASSERT_TRUE(m_session.waitForNoWindow(mainTitle, 10s));
    }
    // Clicks a point given in Qt's pixels of a window shown at the scale.
    void clickIn(const QString& window, QPoint point, qreal scale = 1)
    {
        const QPoint place = m_session.geometry(window).topLeft() + point * scale;
        m_session.movePointerLikeMouse(place.x(), place.y());
        m_session.click(1);
    }
    QString openAbout(const QString& mainWindow, qreal scale = 1)
    {
        clickIn(mainWindow, aboutButton, scale);
        return m_session.waitForWindow(aboutTitle, 30s);
    }
    // Starts another program's window, gives it the focus and waits until it lies above the
    // windows given.
    QString coverWith(const QStringList& arguments, const QString& title, const QStringList& covered)
    {
        m_session.start(QStringLiteral("xmessage"), arguments);
        QString cover;
        waitUntil(
            [&] {
                for (const QString& window : m_session.findWindows(QRegularExpression::escape(title))) {
                    if (!covered.contains(window))
                        cover = window;
                }
                return !cover.isEmpty();
            },
            20s);
        if (cover.isEmpty())
            return {};
        m_session.activate(cover);
        const bool above = waitUntil(
            [&] {
                for (const QString& window : covered) {
                    if (m_session.stackingLevel(cover) <= m_session.stackingLevel(window))
                        return false;
                }
                return m_session.activeWindow() == cover;
            },
            10s);
        return above ? cover : QString();
    }
    bool broughtToFront(const QString& window, const QString& cover)
    {
        return waitUntil(
            [&] {
                return m_session.activeWindow() == window
                    && m_session.stackingLevel(window) > m_session.stackingLevel(cover);
            },
            20s);
    }

    XSession m_session;
    QProcess* m_program = nullptr;
    // What each start of the viewer gets beside the session's environment.
    QProcessEnvironment m_startEnvironment;
};

} // namespace

namespace {

// How the display is scaled: Qt's factor for the program, or the X resources' Xft.dpi, which
// desktops set for larger text and Qt follows.
struct Scaling {
    const char* name;
    qreal factor;
    const char* qtScaleFactor = nullptr;
    int xftDpi = 0;
};

void PrintTo(const Scaling& scaling, std::ostream* out)
{
    *out << scaling.name;
}

// The session's screen and monitors enlarged by the factor, so that Qt sees the same monitors
// at every scale.
XSession::Options scaled(XSession::Options options, qreal factor)
{
    options.width = qRound(options.width * factor);
    options.height = qRound(options.height * factor);
    for (QRect& monitor : options.monitors)
        monitor = QRect(monitor.topLeft() * factor, monitor.size() * factor);
    return options;
}

class ScaledWindows : public AphorelDesktopTest, public testing::WithParamInterface<Scaling> {
protected:
    ScaledWindows()
        : AphorelDesktopTest(scaled(XSession::optionsFromEnvironment(), GetParam().factor))
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_session.isRunning());
        if (GetParam().xftDpi != 0) {
            QTemporaryFile resources;
            ASSERT_TRUE(resources.open());
            resources.write(QByteArray("Xft.dpi: ") + QByteArray::number(GetParam().xftDpi) + '\n');
            resources.close();
            ASSERT_EQ(
                m_session.tool(QStringLiteral("xrdb"), { QStringLiteral("-merge"), resources.fileName() }).exitCode, 0);
        }
        if (GetParam().qtScaleFactor != nullptr)
            m_environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(GetParam().qtScaleFactor));
    }
    // The window shows centred on the monitor, frame included, where it first appears.
    void expectOpensCentred(TopLevelMoves& moves, const QString& window, QSize clientSize, const QRect& monitor)
    {
        const QSize scaledSize = clientSize * GetParam().factor;
        const QRect frame = waitUntilCentred(window, scaledSize, monitor);
        EXPECT_TRUE(isCentredOn(frame, monitor)) << "the frame lies at " << describe(frame);
        const QRect clientArea = m_session.geometry(window);
        EXPECT_TRUE(hasSize(clientArea, scaledSize)) << "the client area is " << describe(clientArea);
        const std::vector<QPoint> places = moves.placesSinceMapped(window);
        EXPECT_EQ(places.size(), 1U) << "shown at, then moved to:" << describe(places);
    }

    QProcessEnvironment m_environment;
};

} // namespace

// The main window on the pointer's monitor, then the About window and the help on the main
// window's, each centred with its frame where it first shows. At scale 2 they opened half a
// title bar too low: the frame the manager announces is in the server's pixels, not Qt's.
TEST_P(ScaledWindows, OpenCentredOnTheirMonitorWithoutAJump)
{
    const qreal scale = GetParam().factor;
    for (const QRect& monitor : m_session.monitors()) {
        SCOPED_TRACE("monitor " + describe(monitor));
        TopLevelMoves moves(m_session);
        const QString mainWindow = startWithPointerOn(monitor, m_environment);
        ASSERT_FALSE(mainWindow.isEmpty()) << "no window titled \"Kestrova Aphorel  \"";
        expectOpensCentred(moves, mainWindow, mainClientSize, monitor);

        const QString about = openAbout(mainWindow, scale);
        ASSERT_FALSE(about.isEmpty()) << "no window titled \"About Aphorel\"";
        expectOpensCentred(moves, about, aboutClientSize, monitor);
        clickIn(about, okButton, scale);
        ASSERT_TRUE(m_session.waitForNoWindow(aboutTitle, 20s)) << "OK did not close the About window";

        // No room beside the main window on any monitor here, so the help is centred too.
        clickIn(mainWindow, helpButton, scale);
        const QString help = m_session.waitForWindow(helpTitle, 30s);
        ASSERT_FALSE(help.isEmpty()) << "no window titled \"Aphorel Help\"";
        expectOpensCentred(moves, help, helpClientSize, monitor);
        endProgram();
    }
}

INSTANTIATE_TEST_SUITE_P(Scalings, ScaledWindows,
                         testing::Values(Scaling { "unscaled", 1 }, Scaling { "qt_scale_factor_1_5", 1.5, "1.5" },
                                         Scaling { "qt_scale_factor_2", 2, "2" },
                                         Scaling { "xft_dpi_144", 1.5, nullptr, 144 },
                                         Scaling { "xft_dpi_192", 2, nullptr, 192 }),
                         [](const testing::TestParamInfo<Scaling>& row) { return std::string(row.param.name); });

TEST_F(AphorelDesktopTest, ASecondStartBringsTheFirstToTheFrontAndNotAStrangerOfTheSameTitle)
{
    ASSERT_TRUE(m_session.isRunning());
    const QString mainWindow = startWithPointerOn(m_session.monitors().front());
    ASSERT_FALSE(mainWindow.isEmpty());
    QProcess* first = m_program;
    // Another program's window with the same title and the same instance name covers it.
    const QString stranger = coverWith({ QStringLiteral("-name"), QStringLiteral("aphorel"), QStringLiteral("-title"),
                                         mainTitle, QStringLiteral("a stranger") },
                                       mainTitle, { mainWindow });
    ASSERT_FALSE(stranger.isEmpty()) << "the stranger's window did not come over the viewer's";

    QProcess* second = m_session.start(QStringLiteral(APHOREL_PATH));
    EXPECT_EQ(m_session.waitForExit(second, 20s), std::optional<int>(0));
    EXPECT_TRUE(broughtToFront(mainWindow, stranger))
        << "active: " << m_session.activeWindow().toStdString() << ", viewer " << mainWindow.toStdString()
        << ", stranger " << stranger.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(m_session.findWindows(mainTitle).size(), 2) << "the viewer's window and the stranger's, no other";
}

namespace {

// How each of two starts is made: the commands the program is started through, in front of it.
struct TwoStartsRow {
    const char* name;
    QStringList firstThrough;
    QStringList secondThrough;
    bool secondRuns = false;
    bool needsSuperuser = false;
};

void PrintTo(const TwoStartsRow& row, std::ostream* out)
{
    *out << row.name;
}

class TwoStarts : public AphorelDesktopTest, public testing::WithParamInterface<TwoStartsRow> {
protected:
    QProcess* startThrough(const QStringList& through)
    {
        const QStringList command = through + QStringList { QStringLiteral(APHOREL_PATH) };
        return m_session.start(command.front(), command.mid(1));
    }
};

QStringList withoutVariables(std::initializer_list<const char*> names)
{
    QStringList command { QStringLiteral("env") };
    for (const char* name : names)
        command << QStringLiteral("-u") << QString::fromLatin1(name);
    return command;
}

} // namespace

// One copy per user and display, whatever the environment of each start: a copy started from a
// desktop session (with XDG_RUNTIME_DIR) and one started without it (su, ssh, cron, a launcher),
// or with another cache folder, another name for the same display or after the host name
// changed, both ran. Another user on the same display runs a copy of their own.
TEST_P(TwoStarts, OnlyTheFirstRunsForTheSameUserAndDisplay)
{
    const TwoStartsRow& row = GetParam();
    if (row.needsSuperuser && ::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can start a copy this way";
    ASSERT_TRUE(m_session.isRunning());
    QProcess* first = startThrough(row.firstThrough);
    const QString mainWindow = m_session.waitForWindow(mainTitle, 30s);
    ASSERT_FALSE(mainWindow.isEmpty());

    QProcess* second = startThrough(row.secondThrough);
    if (row.secondRuns) {
        EXPECT_TRUE(waitUntil([&] { return m_session.findWindows(mainTitle).size() == 2; }, 30s));
        EXPECT_EQ(m_session.waitForExit(second, 0s), std::nullopt);
    } else {
        EXPECT_EQ(m_session.waitForExit(second, 20s), std::optional<int>(0));
        EXPECT_EQ(m_session.findWindows(mainTitle), QStringList { mainWindow });
    }
    EXPECT_EQ(m_session.waitForExit(first, 0s), std::nullopt) << "the first copy ended";
}

INSTANTIATE_TEST_SUITE_P(
    Environments, TwoStarts,
    testing::Values(
        TwoStartsRow { "SecondWithoutTheRuntimeFolder", {}, withoutVariables({ "XDG_RUNTIME_DIR" }) },
        TwoStartsRow { "FirstWithoutTheRuntimeFolder", withoutVariables({ "XDG_RUNTIME_DIR" }), {} },
        // Outside a desktop session, the cache folder of each start.
        TwoStartsRow { "SecondWithAnotherCacheFolder",
                       withoutVariables({ "XDG_RUNTIME_DIR" }),
                       { QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("XDG_CACHE_HOME=$HOME/elsewhere exec env -u XDG_RUNTIME_DIR \"$0\"") } },
        TwoStartsRow {
            "SecondThroughAnotherNameOfTheDisplay",
            {},
            { QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("DISPLAY=unix$DISPLAY.0 exec \"$0\"") } },
        TwoStartsRow { "SecondAfterTheHostNameChanged",
                       withoutVariables({ "XDG_RUNTIME_DIR" }),
                       { QStringLiteral("unshare"), QStringLiteral("--uts"), QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("hostname elsewhere.example && exec env -u XDG_RUNTIME_DIR \"$0\"") },
                       false,
                       true },
        TwoStartsRow { "SecondByAnotherUser",
                       {},
                       { QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                         QStringLiteral("--clear-groups") },
                       true,
                       true }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AphorelDesktopTest, ASecondStartBringsTheOpenAboutWindowToTheFront)
{
    ASSERT_TRUE(m_session.isRunning());
    const QString mainWindow = startWithPointerOn(m_session.monitors().front());
    ASSERT_FALSE(mainWindow.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return m_session.geometry(mainWindow).size() == mainClientSize; }, 10s));
    const QString about = openAbout(mainWindow);
    ASSERT_FALSE(about.isEmpty());
    const QString cover = coverWith(
        { QStringLiteral("-title"), QStringLiteral("cover"), QStringLiteral("over it all") }, QStringLiteral("cover"),
        { mainWindow, about });
    ASSERT_FALSE(cover.isEmpty()) << "the covering window did not come over the viewer's";

    QProcess* second = m_session.start(QStringLiteral(APHOREL_PATH));
    EXPECT_EQ(m_session.waitForExit(second, 20s), std::optional<int>(0));
    // The About window is modal: it, not the main window it blocks, takes the focus.
    EXPECT_TRUE(broughtToFront(about, cover)) << "active: " << m_session.activeWindow().toStdString() << ", About "
                                              << about.toStdString() << ", main " << mainWindow.toStdString();
    EXPECT_GT(m_session.stackingLevel(mainWindow), m_session.stackingLevel(cover)) << "the main window came up too";
}

// On a desktop with a session bus the second start finds the first there and asks it to come
// forward (org.freedesktop.Application), handing on its startup notification id; the running
// copy brings its own windows forward as the second start did without a bus.
TEST_F(AphorelDesktopTest, ASecondStartOverTheSessionBusBringsTheOpenAboutWindowToTheFront)
{
    ASSERT_TRUE(m_session.isRunning());
    const SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    m_startEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    const QString mainWindow = startWithPointerOn(m_session.monitors().front());
    ASSERT_FALSE(mainWindow.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return m_session.geometry(mainWindow).size() == mainClientSize; }, 10s));
    const QString about = openAbout(mainWindow);
    ASSERT_FALSE(about.isEmpty());
    const QString cover = coverWith(
        { QStringLiteral("-title"), QStringLiteral("cover"), QStringLiteral("over it all") }, QStringLiteral("cover"),
        { mainWindow, about });
    ASSERT_FALSE(cover.isEmpty()) << "the covering window did not come over the viewer's";

    QProcessEnvironment launched = m_startEnvironment;
    launched.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("launcher-1_TIME0"));
    QProcess* second = m_session.start(QStringLiteral(APHOREL_PATH), {}, {}, launched);
    EXPECT_EQ(m_session.waitForExit(second, 20s), std::optional<int>(0));
    EXPECT_TRUE(broughtToFront(about, cover)) << "active: " << m_session.activeWindow().toStdString() << ", About "
                                              << about.toStdString() << ", main " << mainWindow.toStdString();
    EXPECT_GT(m_session.stackingLevel(mainWindow), m_session.stackingLevel(cover)) << "the main window came up too";
}

// Moved where the monitors do not show it whole, by a program or over the screen's edge by the
// user, the window comes back when the user starts the program again: centred on the monitor
// nearest to it.
TEST_F(AphorelDesktopTest, ASecondStartBringsAWindowNoMonitorShowsBack)
{
    ASSERT_TRUE(m_session.isRunning());
    const QString mainWindow = startWithPointerOn(m_session.monitors().front());
    ASSERT_FALSE(mainWindow.isEmpty());
    ASSERT_TRUE(isCentredOn(waitUntilCentred(mainWindow, mainClientSize, m_session.monitors().front()),
                            m_session.monitors().front()));
    const QRect centred = m_session.frameGeometry(mainWindow);
    if (m_session.windowManager() == WindowManager::None) {
        m_session.tool(QStringLiteral("xdotool"),
                       { QStringLiteral("windowmove"), mainWindow, QStringLiteral("-2000"), QStringLiteral("300") });
    } else {
        // Managers keep a program's own request on the screen, but a user may drag the window
        // by its title bar over the screen's left edge until only a sliver shows.
        const QPoint grip(centred.left() + 300, centred.top() + 8);
        m_session.movePointer(grip.x(), grip.y());
        m_session.press(1);
        for (const int x : { grip.x() - 20, grip.x() / 2, 10, 0 })
            m_session.movePointerLikeMouse(x, grip.y());
        m_session.release(1);
    }
    ASSERT_TRUE(waitUntil([&] { return m_session.frameGeometry(mainWindow).left() < -250; }, 5s))
        << "the window is still at " << describe(m_session.frameGeometry(mainWindow));

    QProcess* second = m_session.start(QStringLiteral(APHOREL_PATH));
    EXPECT_EQ(m_session.waitForExit(second, 20s), std::optional<int>(0));
    // Left of the first monitor, which is every layout's top-left one.
    const QRect nearest = m_session.monitors().front();
    const QRect frame = waitUntilCentred(mainWindow, mainClientSize, nearest);
    EXPECT_TRUE(isCentredOn(frame, nearest)) << "the frame lies at " << describe(frame);
    EXPECT_TRUE(waitUntil([&] { return m_session.activeWindow() == mainWindow; }, 20s));
}

// The monitors change under the running viewer; each case makes its own screen under the
// window manager of this run.
class AphorelMonitorChangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty("XSESSION_MONITORS"))
            GTEST_SKIP() << "each case makes its own screen, in this window manager's run without XSESSION_MONITORS";
    }
    QString startWithPointerAt(XSession& session, QPoint pointer, const QProcessEnvironment& environment = {})
    {
        session.movePointer(pointer.x(), pointer.y());
        session.start(QStringLiteral(APHOREL_PATH), {}, {}, environment);
        return session.waitForWindow(mainTitle, 30s);
    }
    // The window with its frame centred on the monitor, and staying there for a second.
    static bool settlesCentredOn(const XSession& session, const QString& window, const QRect& monitor)
    {
        return waitUntil(
            [&] {
                if (!isCentredOn(session.frameGeometry(window), monitor))
                    return false;
                std::this_thread::sleep_for(1s);
                return isCentredOn(session.frameGeometry(window), monitor);
            },
            15s);
    }
};

class MonitorRemoved : public AphorelMonitorChangeTest, public testing::WithParamInterface<Scaling> { };

TEST_P(MonitorRemoved, TheWindowComesBackCentredOnTheOther)
{
    // Side by side.
    XSession session(scaled(XSession::optionsFor(XSession::monitorLayouts().front()), GetParam().factor));
    ASSERT_TRUE(session.isRunning());
    if (session.windowManager() == WindowManager::Xfwm4)
        GTEST_SKIP() << "xfwm4 does not know monitors cut out of one Xvfb screen";
    const QRect left = session.monitors()[0];
    const QRect right = session.monitors()[1];
    QProcessEnvironment environment;
    if (GetParam().qtScaleFactor != nullptr)
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(GetParam().qtScaleFactor));
    const QString window = startWithPointerAt(session, right.center(), environment);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(settlesCentredOn(session, window, right));

    ASSERT_TRUE(session.removeMonitor(1));
    EXPECT_TRUE(settlesCentredOn(session, window, left))
        << "the frame lies at " << describe(session.frameGeometry(window));
}

INSTANTIATE_TEST_SUITE_P(Scalings, MonitorRemoved,
                         testing::Values(Scaling { "unscaled", 1 }, Scaling { "qt_scale_factor_2", 2, "2" }),
                         [](const testing::TestParamInfo<Scaling>& row) { return std::string(row.param.name); });

TEST_F(AphorelMonitorChangeTest, TheWindowComesBackWhenTheScreenShrinks)
{
    XSession session(XSession::Options { .width = 1600, .height = 1200, .monitors = {} });
    ASSERT_TRUE(session.isRunning());
    const QString window = startWithPointerAt(session, { 800, 600 });
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(settlesCentredOn(session, window, QRect(0, 0, 1600, 1200)));

    const QRect smaller(0, 0, 800, 600);
    ASSERT_TRUE(session.resizeScreen(smaller.size()));
    if (session.windowManager() == WindowManager::Metacity) {
        // metacity moves the window in itself, before the viewer looks; seen whole, it stays there.
        EXPECT_TRUE(waitUntil([&] { return smaller.contains(session.frameGeometry(window)); }, 15s))
            << "the frame lies at " << describe(session.frameGeometry(window));
        return;
    }
    EXPECT_TRUE(settlesCentredOn(session, window, smaller))
        << "the frame lies at " << describe(session.frameGeometry(window));
}

// A window the monitors still show whole stays where the user put it.
TEST_F(AphorelMonitorChangeTest, AWindowShownWholeStaysWhereItIs)
{
    XSession session(XSession::optionsFor(XSession::monitorLayouts().front())); // side by side
    ASSERT_TRUE(session.isRunning());
    if (session.windowManager() == WindowManager::Xfwm4)
        GTEST_SKIP() << "xfwm4 does not know monitors cut out of one Xvfb screen";
    const QRect left = session.monitors()[0];
    const QString window = startWithPointerAt(session, left.center());
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(settlesCentredOn(session, window, left));
    session.tool(QStringLiteral("xdotool"),
                 { QStringLiteral("windowmove"), window, QStringLiteral("40"), QStringLiteral("60") });
    QRect moved;
    ASSERT_TRUE(waitUntil([&] { return !isCentredOn(moved = session.frameGeometry(window), left); }, 5s));

    ASSERT_TRUE(session.removeMonitor(1));
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(session.frameGeometry(window), moved);
}

TEST_F(AphorelDesktopTest, AWidenedWindowIsPutBackOnItsOwnMonitor)
{
    ASSERT_TRUE(m_session.isRunning());
    if (m_session.windowManager() != WindowManager::None)
        GTEST_SKIP() << "a window manager keeps a fixed-size window at its size";
    for (const QRect& monitor : m_session.monitors()) {
        SCOPED_TRACE("monitor " + describe(monitor));
        const QString window = startWithPointerOn(monitor);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(isCentredOn(waitUntilCentred(window, mainClientSize, monitor), monitor));
        m_session.tool(QStringLiteral("xdotool"),
                       { QStringLiteral("windowsize"), window, QStringLiteral("500"), QStringLiteral("263") });
        ASSERT_TRUE(waitUntil([&] { return m_session.geometry(window).width() == 500; }, 10s));

        // The pointer over the desktop-coloured margin left of the panel.
        const QRect widened = m_session.geometry(window);
        m_session.movePointerLikeMouse(widened.x() + 8, widened.y() + 100);
        m_session.movePointerLikeMouse(widened.x() + 6, widened.y() + 110);
        // Back to its size, centred on its monitor by the designed outer size (393 x 290 pixels).
        const QPoint place = centredPosition(monitor.size() * TwipsPerPixel, QSize(5895, 4350));
        const QRect expected(monitor.topLeft() + QPoint(twipsToPixels(place.x()), twipsToPixels(place.y())),
                             mainClientSize);
        QRect geometry;
        EXPECT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)) == expected; }, 10s))
            << "at " << describe(geometry) << ", not " << describe(expected);
        endProgram();
    }
}

} // namespace aphorel
