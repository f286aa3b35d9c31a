// The viewer on a Wayland session (weston, headless, with XWayland): one copy per user session
// whatever the environment of each start (a Wayland display, XWayland's X display or both, a
// session bus or none, a runtime folder or none), and a viewer on native Wayland that opens no
// X connection, so that the compositor never has to start XWayland for it.
#include "sessionbus.h"
#include "waylandsession.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

const QString MainTitle = QStringLiteral("Kestrova Aphorel  ");

// How a start reaches the desktop.
enum class Start {
    NativeWayland, // WAYLAND_DISPLAY only
    XWayland, // DISPLAY only, as a program of an X session or one started with ssh -X
    Both, // both, as on a Wayland session with XWayland
    Plain, // both, but without XDG_RUNTIME_DIR or a bus, as from su or cron
};

const char* nameOf(Start start)
{
    switch (start) {
    case Start::NativeWayland:
        return "native Wayland";
    case Start::XWayland:
        return "XWayland";
    case Start::Both:
        return "both displays";
    case Start::Plain:
        return "su";
    }
    return "";
}

class WaylandViewer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.isRunning());
        ASSERT_FALSE(m_session.x11Display().isEmpty());
    }

    QProcessEnvironment environmentFor(Start start, const QString& bus) const
    {
        QProcessEnvironment environment;
        // An empty value removes the variable.
        environment.insert(QStringLiteral("DISPLAY"),
                           start == Start::NativeWayland ? QString() : m_session.x11Display());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                           start == Start::XWayland ? QString() : m_session.waylandDisplay());
        // Without a bus of the test's, one that has gone, as in a terminal left over from an
        // earlier login: an unset address would have the bus library start a bus of its own for
        // the X display, which starts XWayland.
        const QString goneBus = QStringLiteral("unix:path=") + m_session.runtimeDir() + QStringLiteral("/gone-bus");
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           start == Start::Plain ? QString() : (bus.isEmpty() ? goneBus : bus));
        if (start == Start::Plain)
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
        // What the viewer says to the compositor: that it made its window, and whom it asked to
        // bring forward.
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        return environment;
    }

    QProcess* startViewer(Start start, const QString& bus = {})
    {
        return m_session.start(QStringLiteral(APHOREL_PATH), {}, environmentFor(start, bus));
    }

    // Whether the viewer's main window is there: on Wayland it told the compositor its title, on
    // X11 the window is on XWayland's screen.
    bool hasMainWindow(QProcess* viewer, Start start)
    {
        if (start == Start::NativeWayland || start == Start::Both) {
            viewer->setReadChannel(QProcess::StandardError);
            viewer->waitForReadyRead(100);
            m_output += viewer->readAllStandardError();
            return m_output.contains("xdg_toplevel@") && m_output.contains(MainTitle.toUtf8());
        }
        QProcess search;
        QProcessEnvironment environment = m_session.environment();
        environment.insert(QStringLiteral("DISPLAY"), m_session.x11Display());
        search.setProcessEnvironment(environment);
        search.start(QStringLiteral("xdotool"),
                     { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                       QStringLiteral("^") + MainTitle + '$' });
        search.waitForFinished(10000);
        return !search.readAllStandardOutput().trimmed().isEmpty();
    }

    WaylandSession m_session { WaylandSession::Options { .xwayland = true } };
    QByteArray m_output;
};

struct StartsCase {
    Start first;
    Start second;
    bool bus;
};

class SingleCopyOnWayland : public WaylandViewer, public testing::WithParamInterface<StartsCase> { };

} // namespace

// Two viewers ran where one start saw only the Wayland display and the other also DISPLAY: the
// first took the lock file, the second the X selection.
TEST_P(SingleCopyOnWayland, TheSecondStartEndsAndTheFirstRunsOn)
{
    const StartsCase& row = GetParam();
    const SessionBus bus;
    if (row.bus) {
        ASSERT_FALSE(bus.address().isEmpty());
    }
    QProcess* first = startViewer(row.first, row.bus ? bus.address() : QString());
    ASSERT_TRUE(waitUntil([&] { return hasMainWindow(first, row.first); }, 60s))
        << "no main window; the viewer said: " << m_output.right(2000).toStdString();

    QProcess* second = startViewer(row.second, row.bus ? bus.address() : QString());
    EXPECT_EQ(WaylandSession::waitForExit(second, 60s), 0) << "a second viewer runs";
    EXPECT_EQ(first->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Starts, SingleCopyOnWayland,
                         testing::Values(StartsCase { Start::NativeWayland, Start::XWayland, false },
                                         StartsCase { Start::XWayland, Start::NativeWayland, false },
                                         StartsCase { Start::NativeWayland, Start::XWayland, true },
                                         StartsCase { Start::XWayland, Start::NativeWayland, true },
                                         StartsCase { Start::Both, Start::Plain, true },
                                         StartsCase { Start::Both, Start::Both, true }),
                         [](const testing::TestParamInfo<StartsCase>& row) {
                             std::string name = std::string(nameOf(row.param.first)) + " then "
                                 + nameOf(row.param.second) + (row.param.bus ? " with a bus" : " without a bus");
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

// The single-copy check connected to DISPLAY and kept the connection, so weston started XWayland
// for a viewer that showed its window on Wayland.
TEST_F(WaylandViewer, ANativeViewerOpensNoXConnection)
{
    const SessionBus bus;
    QProcess* first = startViewer(Start::Both, bus.address());
    ASSERT_TRUE(waitUntil([&] { return hasMainWindow(first, Start::Both); }, 60s))
        << "no main window; the viewer said: " << m_output.right(2000).toStdString();
    // A second start on the same session asks the first over the bus, not through X.
    QProcess* second = startViewer(Start::Both, bus.address());
    EXPECT_EQ(WaylandSession::waitForExit(second, 60s), 0);
    EXPECT_FALSE(m_session.isXWaylandRunning());
    // The same without a bus: the lock file finds the running copy.
    first->kill();
    first->waitForFinished(30000);
    m_output.clear();
    QProcess* third = startViewer(Start::Both);
    ASSERT_TRUE(waitUntil([&] { return hasMainWindow(third, Start::Both); }, 60s));
    EXPECT_EQ(WaylandSession::waitForExit(startViewer(Start::Both), 60s), 0);
    EXPECT_FALSE(m_session.isXWaylandRunning());
}

// On a native Wayland session a second start brought nothing forward: a Wayland program may
// only ask the compositor to activate its own window, with a token from whoever launched it. The
// second start hands the launcher's token (XDG_ACTIVATION_TOKEN) over the session bus to the
// running viewer, which hands it to the compositor for its window. Under mutter, which takes
// xdg-activation tokens as GNOME's launchers hand them out.
TEST(ActivationOnWayland, TheSecondStartHandsTheLaunchersTokenToTheRunningViewersWindow)
{
    WaylandSession mutter(WaylandSession::Options { .compositor = WaylandSession::Compositor::Mutter });
    ASSERT_TRUE(mutter.isRunning());
    ASSERT_FALSE(mutter.busAddress().isEmpty());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), mutter.busAddress());
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    QProcess* first = mutter.start(QStringLiteral(APHOREL_PATH), {}, environment);
    first->setReadChannel(QProcess::StandardError);
    QByteArray said;
    const auto hasSaid = [&](const QByteArray& text) {
        first->waitForReadyRead(100);
        said += first->readAllStandardError();
        return said.contains(text);
    };
    ASSERT_TRUE(waitUntil([&] { return hasSaid("set_title(\"" + MainTitle.toUtf8() + "\")"); }, 60s))
        << "no main window; the viewer said: " << said.right(2000).toStdString();

    const QByteArray token = "launcher-token-4711";
    environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QString::fromLatin1(token));
    environment.remove(QStringLiteral("WAYLAND_DEBUG"));
    EXPECT_EQ(WaylandSession::waitForExit(mutter.start(QStringLiteral(APHOREL_PATH), {}, environment), 60s), 0);
    EXPECT_TRUE(waitUntil([&] { return hasSaid(".activate(\"" + token + "\", wl_surface@"); }, 60s))
        << "the running viewer did not hand the token on; it said: " << said.right(2000).toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
}
