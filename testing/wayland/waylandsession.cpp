/*
 * Runs a headless Wayland compositor, weston or mutter, in a temporary runtime folder and starts
 * test programs that see only that compositor. The constructor builds the compositor's environment
 * and gives mutter a SessionBus of its own. It then starts the compositor and polls its socket
 * until it accepts a connection; for weston with XWayland it also reads the X display from
 * weston's log. Programs started through start() get environment() plus their extras and stay
 * owned by the session. The destructor kills the programs before it stops the compositor.
 */
#include "waylandsession.h"

#include "sessionbus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Calls the condition every 20 ms until it holds or the timeout passes, and returns whether it
// held. The condition is tried before the deadline is checked, so even a zero timeout gets one
// try.
template <typename Condition>
bool pollUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Tells whether something listens on the Unix socket at this path by connecting once and closing
// at once. A live compositor accepts, a leftover socket file refuses, and a missing file fails.
bool connects(const QString& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    // The zeroed address keeps its last byte as the terminator, so a longer path is cut short
    // rather than run past sun_path.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Every process whose parent is the given one.
bool hasChildNamed(qint64 parent, const QByteArray& name)
{
    // Entries whose stat file cannot be opened are skipped.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        // The command name sits in parentheses and may itself hold spaces or ')', so the last ')'
        // ends it.
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        // After ") " come the state and the parent pid, so rest[1] is the parent: for "42
        // (Xwayland) S 17 ..." it is 17.
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == name && rest.size() > 1 && rest[1].toLongLong() == parent)
            return true;
    }
    return false;
}

} // namespace

WaylandSession::WaylandSession()
    : WaylandSession(Options {})
{
}

WaylandSession::WaylandSession(Options options)
    : m_socket(QStringLiteral("wayland-test"))
{
    // Without both temporary folders the compositor is never made, and isRunning() stays false.
    if (!m_runtime.isValid() || !m_home.isValid())
        return;
    m_compositor = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The compositor must not pick up the developer's own display, Wayland socket or session bus
    // from the inherited environment.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS" })
        environment.remove(QString::fromLatin1(name));
    // The compositor makes its socket inside this folder, so sessions side by side can all use the
    // name wayland-test.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    if (options.compositor == Compositor::Mutter) {
        m_bus = std::make_unique<SessionBus>();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
    }
    m_compositor->setProcessEnvironment(environment);
    m_compositor->setProcessChannelMode(QProcess::MergedChannels);
    // Output and errors go together into compositor.log in the runtime folder.
    m_compositor->setStandardOutputFile(m_runtime.filePath(QStringLiteral("compositor.log")));
    if (options.compositor == Compositor::Mutter)
        startMutter();
    else
        startWeston(options.xwayland);
}

void WaylandSession::startMutter()
{
    m_compositor->start(QStringLiteral("mutter"),
                        { QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                          QStringLiteral("--wayland-display=") + m_socket, QStringLiteral("--virtual-monitor"),
                          QStringLiteral("1024x768") });
    if (!m_compositor->waitForStarted(30000))
        return;
    const QString socket = m_runtime.filePath(m_socket);
    // Started is not ready: the socket is polled until it accepts while the process still runs. A
    // timeout is not reported here and shows only in isRunning().
    pollUntil([&] { return m_compositor->state() == QProcess::Running && connects(socket); }, 60s);
}

void WaylandSession::startWeston(bool xwayland)
{
    const QString log = m_runtime.filePath(QStringLiteral("weston.log"));
    QStringList arguments { QStringLiteral("--backend=headless-backend.so"),
                            QStringLiteral("--socket=") + m_socket,
                            QStringLiteral("--idle-time=0"),
                            QStringLiteral("--no-config"),
                            QStringLiteral("--width=1024"),
                            QStringLiteral("--height=768"),
                            QStringLiteral("--log=") + log };
    if (xwayland)
        arguments.append(QStringLiteral("--xwayland"));
    m_compositor->start(QStringLiteral("weston"), arguments);
    if (!m_compositor->waitForStarted(30000))
        return;
    // Generous: weston starts slowly on a busy machine.
    const QString socket = m_runtime.filePath(m_socket);
    if (!pollUntil([&] { return m_compositor->state() == QProcess::Running && connects(socket); }, 60s))
        return;
    if (!xwayland)
        return;
    // Weston logs this line once XWayland is set up; the capture is the display, such as ":1".
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    pollUntil(
        [&] {
            // The log is reopened on every poll so that lines weston appends later are read.
            QFile file(log);
            const QRegularExpressionMatch match = file.open(QIODevice::ReadOnly)
                ? listening.match(QString::fromLocal8Bit(file.readAll()))
                : QRegularExpressionMatch();
            if (match.hasMatch())
                m_x11Display = match.captured(1);
            return match.hasMatch();
        },
        60s);
}

WaylandSession::~WaylandSession()
{
    // Programs are killed outright, before the compositor, each waited for up to 10 s.
    for (const std::unique_ptr<QProcess>& program : m_programs) {
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(10000);
        }
    }
    // The compositor gets SIGTERM first and SIGKILL only after 10 s. Members are destroyed after
    // this body, so the session bus ends after the compositor and the temporary folders go last.
    if (m_compositor && m_compositor->state() != QProcess::NotRunning) {
        m_compositor->terminate();
        if (!m_compositor->waitForFinished(10000)) {
            m_compositor->kill();
            m_compositor->waitForFinished(10000);
        }
    }
}

QString WaylandSession::busAddress() const
{
    return m_bus ? m_bus->address() : QString();
}

bool WaylandSession::isRunning() const
{
    // Running means both that the process is alive and that its socket accepts.
    return m_compositor && m_compositor->state() == QProcess::Running && connects(m_runtime.filePath(m_socket));
}

bool WaylandSession::isXWaylandRunning() const
{
    // Looks in /proc for an Xwayland process whose parent is the compositor.
    return m_compositor && hasChildNamed(m_compositor->processId(), "Xwayland");
}

// Returns a bare name, which clients resolve against the runtime folder as they do
// WAYLAND_DISPLAY.
QString WaylandSession::staleDisplay()
{
    const QString name = QStringLiteral("wayland-stale");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_runtime.filePath(name));
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    // Bound and closed unheard: the file stays and every connection is refused.
    [[maybe_unused]] const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
    return name;
}

QProcessEnvironment WaylandSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Activation tokens and startup ids of the developer's session are dropped too.
    // DBUS_SESSION_BUS_ADDRESS is removed under mutter as well; busAddress() can be passed back
    // through start()'s extra environment.
    for (const char* name :
         { "DISPLAY", "XAUTHORITY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
           "SESSION_MANAGER", "XDG_SESSION_TYPE", "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID" })
        environment.remove(QString::fromLatin1(name));
    // A bare name, which clients look up inside the XDG_RUNTIME_DIR set below.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // No accessibility bus to look for: there is no session bus.
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    return environment;
}

QProcess* WaylandSession::start(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& extraEnvironment)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = this->environment();
    // An empty value removes the variable: {"WAYLAND_DISPLAY", ""} starts a program with no
    // Wayland display at all.
    for (const QString& name : extraEnvironment.keys()) {
        if (extraEnvironment.value(name).isEmpty())
            environment.remove(name);
        else
            environment.insert(name, extraEnvironment.value(name));
    }
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    // A failed start is not reported here. The process is kept anyway in NotRunning, and
    // waitForExit() returns at once for it.
    process->waitForStarted(30000);
    m_programs.push_back(std::move(process));
    // The session owns the process, and the pointer stays valid until the session is destroyed.
    return m_programs.back().get();
}

std::optional<int> WaylandSession::waitForExit(QProcess* process, std::chrono::milliseconds timeout)
{
    // A process that has already ended returns at once. A crash or kill gives -1, which no real
    // exit code can be.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(static_cast<int>(timeout.count())))
        return std::nullopt;
    if (process->exitStatus() != QProcess::NormalExit)
        return -1;
    return process->exitCode();
}
