#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// One private Xvfb server (1024x768x24, -noreset) for window tests, with a throw-away HOME and
// XDG folders for the programs started under it. The destructor ends every program it started
// and then the server, so a failing test leaves nothing behind.
//
// It deliberately drives programs only from the outside, the way a user's X session would:
// xdotool for pointer and keys, xwininfo for geometry and shape, xclip for the clipboard.
class XSession {
public:
    struct Options {
        int width = 1024;
        int height = 768;
    };

    XSession();
    explicit XSession(Options options);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool isRunning() const;
    // Kills the X server under the programs still running, as a crash of the server would.
    void killServer();
    QString display() const { return m_display; }
    QString homeDir() const;
    QString configDir() const; // XDG_CONFIG_HOME of the programs started here
    QProcessEnvironment environment() const;

    // Starts a program under this server; it is killed when the session ends.
    QProcess* start(const QString& program, const QStringList& arguments = {},
                    const QString& workingDirectory = {},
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
    // The window's bounding shape rectangles in window coordinates (xwininfo -shape);
    // a single full rectangle when the window is not shaped.
    std::vector<QRect> shapeRectangles(const QString& windowId) const;

    void movePointer(int x, int y) const;          // warps, as xdotool does
    void movePointerLikeMouse(int x, int y) const; // XTEST motion, as a real mouse (xte)
    void click(int button) const;
    void press(int button) const;
    void release(int button) const;
    void key(const QString& keySequence) const;
    QPoint pointer() const;

    QString clipboardText() const; // xclip -o -selection clipboard
    // The screen's pixels (ImageMagick's import), or a null image on failure. Not xwd: where a
    // window has a colormap of its own, as every Qt window does, xwd paints its whole rectangle
    // and ignores the window's shape.
    QImage screenshot() const;

private:
    void startServer(Options options);

    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_server;
    QString m_display;
    std::vector<std::unique_ptr<QProcess>> m_programs;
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
