#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// The window managers a session can run; None is a bare X server.
enum class WindowManager { None, Openbox, Xfwm4, Metacity };

// Monitors cut out of one Xvfb screen, as a desktop with several monitors shows them.
struct MonitorLayout {
    QString name;
    QSize screen;
    std::vector<QRect> monitors; // the first is the primary monitor
};

// One private Xvfb server (-noreset) for window tests, with a throw-away HOME and XDG folders
// for the programs started under it, optionally split into several monitors and optionally
// with a real window manager. The destructor ends every program it started, then the window
// manager and the server, so a failing test leaves nothing behind.
//
// It deliberately drives programs only from the outside, the way a user's X session would:
// xdotool for pointer and keys, xwininfo for geometry and shape, xclip for the clipboard.
//
// A session made with the default options takes its window manager and monitor layout from
// the environment, so the same test runs on a bare server and on real desktops:
//   XSESSION_WINDOW_MANAGER  none (default) | openbox | xfwm4 (with its compositor) | metacity
//   XSESSION_MONITORS        one name of monitorLayouts(); unset: one 1024x768 monitor
class XSession {
public:
    struct Options {
        int width = 1024;
        int height = 768;
        std::vector<QRect> monitors; // empty: the whole screen is one monitor
        WindowManager windowManager = windowManagerFromEnvironment();
    };

    XSession();
    explicit XSession(Options options);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    static WindowManager windowManagerFromEnvironment();
    // What a session made with the default options gets: the window manager and the monitor
    // layout the environment names.
    static Options optionsFromEnvironment();
    // Side by side, stacked, and of mixed sizes (leaving a corner of the screen no monitor shows).
    static std::vector<MonitorLayout> monitorLayouts();
    static Options optionsFor(const MonitorLayout& layout);

    bool isRunning() const;
    WindowManager windowManager() const { return m_windowManager; }
    // The monitors programs see (the whole screen when it is not split).
    std::vector<QRect> monitors() const { return m_monitors; }
    // Kills the X server under the programs still running, as a crash of the server would.
    void killServer();
    // Stops the X server for a while and lets it go on, as a server held up (swapping, a debugger,
    // a stalled graphics driver) would be; its clients' questions go unanswered meanwhile.
    void holdServer(std::chrono::milliseconds duration);
    // Takes a monitor of a split screen away, as unplugging it or switching it off does.
    bool removeMonitor(std::size_t index);
    // Shrinks the screen, as lowering the resolution does: its one output shows the new size
    // (at most the size the session started with) and the screen fits it. Only for a screen
    // that is not split.
    bool resizeScreen(QSize size);
    QString display() const { return m_display; }
    QString homeDir() const;
    QString configDir() const; // XDG_CONFIG_HOME of the programs started here
    QProcessEnvironment environment() const;

    // Starts a program under this server; it is killed when the session ends.
    QProcess* start(const QString& program, const QStringList& arguments = {}, const QString& workingDirectory = {},
                    const QProcessEnvironment& extraEnvironment = {});
    // Waits for a started program to end; nullopt when it is still running at the deadline.
    std::optional<int> waitForExit(QProcess* process, std::chrono::milliseconds timeout);

    struct ToolResult {
        int exitCode = -1;
        QString output;
    };
    // Runs a command-line tool (xdotool, xwininfo, xclip, ...) against this server.
    ToolResult tool(const QString& program, const QStringList& arguments,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Visible top-level windows whose whole title matches the regular expression.
    QStringList findWindows(const QString& titlePattern) const;
    // Polls until a visible window with the title exists; empty when none appears in time.
    QString waitForWindow(const QString& titlePattern,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForNoWindow(const QString& titlePattern,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Absolute position and size of a window's client area (what xwininfo reports).
    QRect geometry(const QString& windowId) const;
    // The client area with the window manager's frame around it (_NET_FRAME_EXTENTS); the
    // client area itself on a bare server or for a window the manager does not frame.
    QRect frameGeometry(const QString& windowId) const;
    // The window the window manager calls active (_NET_ACTIVE_WINDOW), else the one with the
    // keyboard focus; as a decimal id like those findWindows gives.
    QString activeWindow() const;
    // Where a window stands in the X server's stacking order: 0 for the bottom-most top-level
    // window (the frame, for a managed window), higher above; -1 when there is no such window.
    int stackingLevel(const QString& windowId) const;
    // The window's bounding shape rectangles in window coordinates (xwininfo -shape);
    // a single full rectangle when the window is not shaped.
    std::vector<QRect> shapeRectangles(const QString& windowId) const;

    void movePointer(int x, int y) const; // warps, as xdotool does
    void movePointerLikeMouse(int x, int y) const; // XTEST motion, as a real mouse (xte)
    void click(int button) const;
    void press(int button) const;
    void release(int button) const;
    void key(const QString& keySequence) const;
    // Brings a window to the front with the focus, as a click on its taskbar entry would: a
    // window manager is asked to activate it, a bare server raises it and focuses it.
    void activate(const QString& windowId) const;
    QPoint pointer() const;

    QString clipboardText() const; // xclip -o -selection clipboard
    // The screen's pixels (ImageMagick's import), or a null image on failure. Not xwd: where a
    // window has a colormap of its own, as every Qt window does, xwd paints its whole rectangle
    // and ignores the window's shape.
    QImage screenshot() const;

private:
    void startServer(const Options& options);
    void splitIntoMonitors(const std::vector<QRect>& monitors);
    void startWindowManager(WindowManager windowManager);
    bool managesWindows() const;
    static void stop(QProcess& process);

    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManagerProcess;
    WindowManager m_windowManager = WindowManager::None;
    std::vector<QRect> m_monitors;
    QString m_display;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

// Where top-level windows of a session appear and move, recorded from the X server's own
// events from the moment this object is made: the way to tell whether a window jumped after it
// showed, which polling its place could miss. Under a window manager the top-level window is
// the frame around a program's window.
class TopLevelMoves {
public:
    explicit TopLevelMoves(const XSession& session);
    ~TopLevelMoves();
    TopLevelMoves(const TopLevelMoves&) = delete;
    TopLevelMoves& operator=(const TopLevelMoves&) = delete;

    // The places the top-level window that holds the given window had while shown: where it was
    // when first mapped, then one entry for each move after. Empty when it was not seen mapped.
    std::vector<QPoint> placesSinceMapped(const QString& windowId);

private:
    struct History {
        QPoint place;
        bool mapped = false;
        std::vector<QPoint> placesSinceMapped;
    };
    void readEvents();
    unsigned int topLevelOf(unsigned int window) const;

    struct Connection;
    std::unique_ptr<Connection> m_connection;
    std::map<unsigned int, History> m_histories;
};

// Polls a condition every 20 ms until it holds or the timeout passes.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
