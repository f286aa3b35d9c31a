#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class SessionBus;

// A private headless Wayland compositor for tests, on a runtime folder of its own, with a
// throw-away HOME and XDG folders for the programs started under it. Nothing of the developer's
// own session reaches them: no DISPLAY, no session bus, no Qt platform. The destructor ends
// every program it started, then the compositor.
//
// Weston 10 (headless backend, optionally with XWayland) starts XWayland only when a client
// first connects to its X display, so whether XWayland runs tells whether any program opened an
// X connection; it has no xdg-activation. GNOME's mutter 43 (--headless, a virtual monitor, no
// XWayland) has, and runs on a session bus of the session's own.
class WaylandSession {
public:
    enum class Compositor { Weston, Mutter };
    struct Options {
        Compositor compositor = Compositor::Weston;
        bool xwayland = false; // weston only
    };

    WaylandSession();
    explicit WaylandSession(Options options);
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    bool isRunning() const;
    QString runtimeDir() const { return m_runtime.path(); }
    QString homeDir() const { return m_home.path(); }
    QString waylandDisplay() const { return m_socket; }
    // XWayland's display (":1"), empty without it.
    QString x11Display() const { return m_x11Display; }
    // Mutter's session bus; empty under weston.
    QString busAddress() const;
    // Whether weston has started XWayland for a client.
    bool isXWaylandRunning() const;
    // A leftover socket in the runtime folder that nobody listens on, as a compositor that
    // crashed leaves it: a stale WAYLAND_DISPLAY.
    QString staleDisplay();

    // WAYLAND_DISPLAY, XDG_RUNTIME_DIR and the private folders; no DISPLAY.
    QProcessEnvironment environment() const;
    // Starts a program; it is killed when the session ends. Variables of the extra environment
    // with an empty value are removed.
    QProcess* start(const QString& program, const QStringList& arguments = {},
                    const QProcessEnvironment& extraEnvironment = {});
    // Waits for a started program to end; nullopt when it is still running at the deadline.
    static std::optional<int> waitForExit(QProcess* process, std::chrono::milliseconds timeout);

private:
    void startWeston(bool xwayland);
    void startMutter();

    QTemporaryDir m_runtime;
    QTemporaryDir m_home;
    std::unique_ptr<SessionBus> m_bus;
    std::unique_ptr<QProcess> m_compositor;
    QString m_socket;
    QString m_x11Display;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};
