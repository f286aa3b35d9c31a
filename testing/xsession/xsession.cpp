/*
 * Runs a private X server for tests and drives it through the standard X command-line tools. The
 * constructor starts Xvfb, which picks its own display, and makes the private home folders. It
 * splits the screen into xrandr monitors if a layout asks for it and, last, starts a window
 * manager and waits until that manager handles windows. Programs and tools all run with
 * environment(); queries parse the text of xdotool, xprop and xwininfo, and failures go to gtest
 * without stopping the test. The destructor ends programs, then the manager, then the server, and
 * TopLevelMoves watches the same server over xcb to record where top-level windows were mapped and
 * moved.
 */
#include "xsession.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <xcb/xcb.h>

#include <signal.h>

using namespace std::chrono_literals;

namespace {

// Millimetres for a size in pixels at 96 dots per inch, which xrandr wants with every monitor.
int millimetres(int pixels)
{
    // 254/960 is 25.4 mm per inch over 96 dots, and the integer division rounds down: 1024 pixels
    // give 270 mm and 768 give 203.
    return pixels * 254 / 960;
}

// "_NET_CLIENT_LIST(WINDOW): window id # 0x400007, 0x40000c" (xprop) as decimal ids, the form
// xdotool prints; none when the property is not set.
QStringList windowIdsIn(const QString& xpropOutput)
{
    QStringList ids;
    // Every hex number in the output is taken, so "0x400007" becomes "4194311"; output with no ids
    // yields an empty list.
    static const QRegularExpression hex(QStringLiteral(R"(0x[0-9a-fA-F]+)"));
    for (const QRegularExpressionMatch& match : hex.globalMatch(xpropOutput))
        ids << QString::number(match.captured().toULongLong(nullptr, 16));
    return ids;
}

} // namespace

XSession::XSession()
    : XSession(optionsFromEnvironment())
{
}

XSession::Options XSession::optionsFromEnvironment()
{
    // An unset or unknown XSESSION_MONITORS keeps the default Options; a matching name takes that
    // layout's screen size and monitors.
    Options options;
    const QString layoutName = qEnvironmentVariable("XSESSION_MONITORS");
    for (const MonitorLayout& layout : monitorLayouts()) {
        if (layout.name == layoutName)
            options = optionsFor(layout);
    }
    return options;
}

XSession::XSession(Options options)
{
    startServer(options);
}

WindowManager XSession::windowManagerFromEnvironment()
{
    // An unset or unknown name means no window manager.
    const QString name = qEnvironmentVariable("XSESSION_WINDOW_MANAGER");
    if (name == QLatin1String("openbox"))
        return WindowManager::Openbox;
    if (name == QLatin1String("xfwm4"))
        return WindowManager::Xfwm4;
    if (name == QLatin1String("metacity"))
        return WindowManager::Metacity;
    return WindowManager::None;
}

std::vector<MonitorLayout> XSession::monitorLayouts()
{
    // Each screen is the bounding box of its monitors: "mixed" puts a 1280x1024 and a 1024x768
    // side by side, 2304 wide and as high as the taller one.
    return {
        { QStringLiteral("side-by-side"), QSize(2048, 768), { QRect(0, 0, 1024, 768), QRect(1024, 0, 1024, 768) } },
        { QStringLiteral("stacked"), QSize(1024, 1536), { QRect(0, 0, 1024, 768), QRect(0, 768, 1024, 768) } },
        { QStringLiteral("mixed"), QSize(2304, 1024), { QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768) } },
    };
}

XSession::Options XSession::optionsFor(const MonitorLayout& layout)
{
    // Only the size and monitors come from the layout; the other fields keep their defaults.
    Options options;
    options.width = layout.screen.width();
    options.height = layout.screen.height();
    options.monitors = layout.monitors;
    return options;
}

XSession::~XSession()
{
    // Programs first, so none of them sees its display vanish and reports it.
    for (auto& program : m_programs) {
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(5000);
        }
    }
    // Clearing destroys the program objects before the manager and server are stopped.
    m_programs.clear();
    // The manager stops before the server, so it never loses its display while it still runs.
    if (m_windowManagerProcess)
        stop(*m_windowManagerProcess);
    if (m_server)
        stop(*m_server);
}

void XSession::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // SIGTERM first so the process can end in order, then SIGKILL if it still runs after 5 s.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

void XSession::startServer(const Options& options)
{
    // -displayfd 1 lets the server pick a free display and print its number, so parallel
    // test binaries never race for the same one.
    m_server = std::make_unique<QProcess>();
    // Stdout is kept apart from stderr because the display number is read from stdout alone.
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->start(QStringLiteral("Xvfb"),
                    { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(options.width).arg(options.height) });
    // A failure is recorded but does not throw; isRunning() then stays false because no display
    // was read.
    if (!m_server->waitForStarted(5000)) {
        ADD_FAILURE() << "Xvfb did not start: " << m_server->errorString().toStdString();
        return;
    }
    QByteArray number;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Reads in 200 ms steps until a whole line has arrived or 10 s have passed, since the number
    // may come in pieces.
    while (!number.contains('\n') && std::chrono::steady_clock::now() < deadline) {
        m_server->waitForReadyRead(200);
        number += m_server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        ADD_FAILURE() << "Xvfb printed no display number: " << m_server->readAllStandardError().toStdString();
        return;
    }
    // A line "1" becomes the display ":1".
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    QDir home(m_home.path());
    // These are the folders environment() points the XDG variables at.
    for (const char* folder : { "config", "data", "cache", "runtime" })
        home.mkpath(QString::fromLatin1(folder));
    // The runtime folder is made owner-only (0700), as XDG_RUNTIME_DIR must be.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The whole screen is one monitor unless a layout asks for a split.
    m_monitors = { QRect(0, 0, options.width, options.height) };
    if (!options.monitors.empty())
        splitIntoMonitors(options.monitors);
    // The manager comes last: it reads the monitors when it starts.
    startWindowManager(options.windowManager);
}

void XSession::splitIntoMonitors(const std::vector<QRect>& monitors)
{
    // The screen's output goes to the first monitor, which replaces the one monitor Xvfb
    // makes for it; the others have no output, as monitors made of a split screen do.
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const QRect& monitor = monitors[index];
        // The geometry is written as xrandr --setmonitor takes it, width/mm x height/mm + x + y:
        // the second side-by-side monitor is "1024/270x768/203+1024+0".
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(monitor.width())
                                     .arg(millimetres(monitor.width()))
                                     .arg(monitor.height())
                                     .arg(millimetres(monitor.height()))
                                     .arg(monitor.x())
                                     .arg(monitor.y());
        // The '*' makes M0 the primary monitor. The names M0, M1 and so on are what
        // removeMonitor() deletes by index.
        const QString name = (index == 0 ? QStringLiteral("*") : QString()) + QStringLiteral("M%1").arg(index);
        const ToolResult result = tool(QStringLiteral("xrandr"),
                                       { QStringLiteral("--setmonitor"), name, geometry,
                                         index == 0 ? QStringLiteral("screen") : QStringLiteral("none") });
        // On a failure m_monitors keeps the single whole-screen rectangle, while monitors made
        // before it stay in the server.
        if (result.exitCode != 0) {
            ADD_FAILURE() << "xrandr could not make monitor " << name.toStdString();
            return;
        }
    }
    m_monitors = monitors;
}

void XSession::startWindowManager(WindowManager windowManager)
{
    QString program;
    QStringList arguments;
    switch (windowManager) {
    case WindowManager::None:
        return;
    case WindowManager::Openbox:
        program = QStringLiteral("openbox");
        arguments = { QStringLiteral("--sm-disable") };
        break;
    case WindowManager::Xfwm4:
        // Xvfb's software renderer is not one xfwm4 syncs to; it composites without vblank.
        program = QStringLiteral("xfwm4");
        arguments = { QStringLiteral("--compositor=on"), QStringLiteral("--vblank=off") };
        break;
    case WindowManager::Metacity:
        program = QStringLiteral("metacity");
        arguments = { QStringLiteral("--sm-disable"), QStringLiteral("--composite") };
        break;
    }
    // The manager runs with the same private environment as the programs.
    QProcessEnvironment environment = this->environment();
    // Without a session bus, GSettings would fall back to its memory backend with a warning.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    m_windowManagerProcess = std::make_unique<QProcess>();
    m_windowManagerProcess->setProcessEnvironment(environment);
    m_windowManagerProcess->setWorkingDirectory(m_home.path());
    m_windowManagerProcess->setStandardOutputFile(QProcess::nullDevice());
    m_windowManagerProcess->setStandardErrorFile(QProcess::nullDevice());
    m_windowManagerProcess->start(program, arguments);
    if (!m_windowManagerProcess->waitForStarted(5000)) {
        ADD_FAILURE() << "could not start the window manager " << program.toStdString();
        return;
    }
    // A manager announces itself on the root window once it manages the screen.
    const bool managing = waitUntil(
        [this] {
            // _NET_SUPPORTING_WM_CHECK on the root holds a window id once a manager claims the
            // screen; this waits up to 15 s for one.
            return !windowIdsIn(tool(QStringLiteral("xprop"),
                                     { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") })
                                    .output)
                        .isEmpty();
        },
        15s);
    if (!managing) {
        ADD_FAILURE() << program.toStdString() << " did not take over the screen";
        return;
    }
    if (!managesWindows()) {
        ADD_FAILURE() << program.toStdString() << " does not take windows in hand";
        return;
    }
    // The manager is recorded only when both checks pass, so activate() and the tests treat a
    // manager that failed as none.
    m_windowManager = windowManager;
}

bool XSession::managesWindows() const
{
    // A manager names itself on the root before it handles the windows it is asked to map, and
    // openbox, starting on a busy machine, can lose a map request that comes in between: the
    // window stays unmapped. A probe window is mapped, and asked again, until the manager has
    // taken it in hand (WM_STATE, which managers put on the windows they manage).
    xcb_connection_t* connection = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
    bool managed = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const char name[] = "WM_STATE";
        // sizeof name - 1 leaves out the terminating zero.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t wmState = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        // The probe is a 10x10 window at the origin with no attributes set.
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const auto hasState = [&] {
            // Asks for WM_STATE with type WM_STATE, two 32-bit values; no reply, or a reply of
            // another type, means the window is not managed yet.
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, probe, wmState, wmState, 0, 2), nullptr);
            const bool found = reply && reply->type == wmState;
            std::free(reply);
            return found;
        };
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        // Maps the probe again each second. A lost map request is sent anew, and X ignores a map
        // request for a window already mapped.
        while (!managed && std::chrono::steady_clock::now() < deadline) {
            xcb_map_window(connection, probe);
            xcb_flush(connection);
            managed = waitUntil(hasState, 1s);
        }
        xcb_destroy_window(connection, probe);
        // The round trip makes sure the destroy request has been handled before the connection
        // closes.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    // xcb needs a disconnect even for a connection that failed, to free it.
    xcb_disconnect(connection);
    return managed;
}

bool XSession::removeMonitor(std::size_t index)
{
    // Deletes the monitor xrandr knows as M<index>, the name splitIntoMonitors() gave it. On
    // success the same index is dropped from m_monitors.
    if (index >= m_monitors.size()
        || tool(QStringLiteral("xrandr"), { QStringLiteral("--delmonitor"), QStringLiteral("M%1").arg(index) }).exitCode
            != 0)
        return false;
    m_monitors.erase(m_monitors.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool XSession::resizeScreen(QSize size)
{
    // Xvfb's output has only the mode it started with; the new one is added to it first.
    const QString mode = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QString width = QString::number(size.width());
    const QString height = QString::number(size.height());
    // --newmode takes a name, a pixel clock and two sets of four timings; only the visible width
    // and height are set and the rest are zero. The mode is then added to the output "screen",
    // that output is switched to it, and the framebuffer is resized.
    const QList<QStringList> steps {
        { QStringLiteral("--newmode"), mode, QStringLiteral("0"), width, QStringLiteral("0"), QStringLiteral("0"),
          QStringLiteral("0"), height, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") },
        { QStringLiteral("--addmode"), QStringLiteral("screen"), mode },
        { QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"), mode },
        { QStringLiteral("--fb"), mode },
    };
    for (const QStringList& step : steps) {
        // Stops at the first failing step, leaving m_monitors as it was.
        if (tool(QStringLiteral("xrandr"), step).exitCode != 0) {
            ADD_FAILURE() << "xrandr " << step.join(QLatin1Char(' ')).toStdString() << " failed";
            return false;
        }
    }
    // Any earlier split is dropped from the record, leaving one monitor that is the new screen.
    m_monitors = { QRect(QPoint(0, 0), size) };
    return true;
}

void XSession::killServer()
{
    // SIGKILL with no cleanup, as a crashing server would end; isRunning() is false afterwards.
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->kill();
        m_server->waitForFinished(5000);
    }
}

// SIGSTOP freezes Xvfb for the given time and SIGCONT resumes it. Meanwhile the server answers no
// client, so requests stall while connections stay open.
void XSession::holdServer(std::chrono::milliseconds duration)
{
    if (!isRunning())
        return;
    const auto server = static_cast<pid_t>(m_server->processId());
    ::kill(server, SIGSTOP);
    std::this_thread::sleep_for(duration);
    ::kill(server, SIGCONT);
}

bool XSession::isRunning() const
{
    // A live process is not enough: a server that never printed its display counts as not running.
    return m_server && m_server->state() == QProcess::Running && !m_display.isEmpty();
}

QString XSession::homeDir() const
{
    return m_home.path();
}

QString XSession::configDir() const
{
    return m_home.filePath(QStringLiteral("config"));
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing of the developer's own desktop may leak into a test.
    for (const char* name : { "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM",
                              "QT_SCALE_FACTOR", "SESSION_MANAGER" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    // The runtime folder is the one made owner-only in startServer().
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

QProcess* XSession::start(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                          const QProcessEnvironment& extraEnvironment)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = this->environment();
    // Extra variables override or add. Unlike WaylandSession::start(), an empty value is set
    // rather than removed.
    for (const QString& name : extraEnvironment.keys())
        environment.insert(name, extraEnvironment.value(name));
    process->setProcessEnvironment(environment);
    // Programs run in the private home unless a folder is given.
    process->setWorkingDirectory(workingDirectory.isEmpty() ? m_home.path() : workingDirectory);
    // The program's stderr goes straight to the test's stderr, while its stdout stays in the
    // QProcess for the test to read.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    // A failed start is reported, but the process is kept and returned all the same.
    if (!process->waitForStarted(5000))
        ADD_FAILURE() << "could not start " << program.toStdString();
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

std::optional<int> XSession::waitForExit(QProcess* process, std::chrono::milliseconds timeout)
{
    // A process that has already ended returns at once. A crash or kill counts as 137, 128 plus
    // SIGKILL's 9, the code a shell reports for a killed program.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(static_cast<int>(timeout.count())))
        return std::nullopt;
    if (process->exitStatus() != QProcess::NormalExit)
        return 128 + SIGKILL;
    return process->exitCode();
}

XSession::ToolResult XSession::tool(const QString& program, const QStringList& arguments,
                                    std::chrono::milliseconds timeout) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    ToolResult result;
    // If the tool cannot start, the result comes back as it was constructed.
    if (!process.waitForStarted(5000)) {
        ADD_FAILURE() << "could not run " << program.toStdString();
        return result;
    }
    // A tool past its timeout is killed, its output is dropped, and the result comes back as
    // constructed.
    if (!process.waitForFinished(static_cast<int>(timeout.count()))) {
        process.kill();
        process.waitForFinished(2000);
        return result;
    }
    // A crashed tool gives -1. Only stdout is read; stderr is left in the process.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

QStringList XSession::findWindows(const QString& titlePattern) const
{
    // The pattern is a regular expression matched against the whole title: "harness" becomes
    // "^(harness)$" and misses "harness probe". --onlyvisible leaves out unmapped windows.
    const ToolResult result = tool(QStringLiteral("xdotool"),
                                   { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^(%1)$").arg(titlePattern) });
    // xdotool prints one decimal id per line, so no match gives an empty list.
    return result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString XSession::waitForWindow(const QString& titlePattern, std::chrono::milliseconds timeout) const
{
    QString found;
    waitUntil(
        [&] {
            const QStringList windows = findWindows(titlePattern);
            // The first match is kept; on timeout the result stays empty.
            if (!windows.isEmpty())
                found = windows.first();
            return !found.isEmpty();
        },
        timeout);
    return found;
}

bool XSession::waitForNoWindow(const QString& titlePattern, std::chrono::milliseconds timeout) const
{
    // True as soon as no visible window has a matching title, false if one is still there at the
    // deadline.
    return waitUntil([&] { return findWindows(titlePattern).isEmpty(); }, timeout);
}

static int numberAfter(const QString& text, const QString& label)
{
    // The label is taken literally and followed by a signed integer after optional spaces:
    // "Absolute upper-left X:  -5" gives -5.
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(R"(\s*(-?\d+))"));
    const QRegularExpressionMatch match = pattern.match(text);
    // A missing label reads as 0.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QRect XSession::geometry(const QString& windowId) const
{
    // xwininfo's absolute position is relative to the root. A window it cannot find yields zeros,
    // an empty rectangle at the origin.
    const QString info = tool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), windowId }).output;
    return QRect(numberAfter(info, QStringLiteral("Absolute upper-left X:")),
                 numberAfter(info, QStringLiteral("Absolute upper-left Y:")),
                 numberAfter(info, QStringLiteral("Width:")), numberAfter(info, QStringLiteral("Height:")));
}

QRect XSession::frameGeometry(const QString& windowId) const
{
    const QRect client = geometry(windowId);
    const QString extents =
        tool(QStringLiteral("xprop"), { QStringLiteral("-id"), windowId, QStringLiteral("_NET_FRAME_EXTENTS") }).output;
    // The extents come as left, right, top, bottom: for a client at 100,100 of 200x150 with
    // extents 1, 1, 24, 1 the frame is 99,76 at 202x175.
    static const QRegularExpression pattern(QStringLiteral(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))"));
    const QRegularExpressionMatch match = pattern.match(extents);
    // Without extents, such as with no manager, the frame is the client itself.
    if (!match.hasMatch())
        return client;
    // left, right, top, bottom
    return client.adjusted(-match.captured(1).toInt(), -match.captured(3).toInt(), match.captured(2).toInt(),
                           match.captured(4).toInt());
}

QString XSession::activeWindow() const
{
    const QStringList active = windowIdsIn(
        tool(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW") }).output);
    // "0" means no window is active. In that case, or when the property is missing, the X input
    // focus is asked for instead.
    if (!active.isEmpty() && active.first() != QLatin1String("0"))
        return active.first();
    return tool(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus") }).output.trimmed();
}

int XSession::stackingLevel(const QString& windowId) const
{
    // xwininfo lists the root's children from the top of the stack down, each with its
    // subtree indented below it; a managed window lies in its frame's subtree.
    const QString tree = tool(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") }).output;
    static const QRegularExpression line(QStringLiteral(R"(^( +)(0x[0-9a-fA-F]+) )"),
                                         QRegularExpression::MultilineOption);
    // The id is decimal as xdotool prints it, while the tree lists ids in hex, so both are
    // compared as numbers.
    const qulonglong wanted = windowId.toULongLong();
    int topLevelIndent = -1;
    int fromTop = -1;
    int found = -1;
    for (const QRegularExpressionMatch& match : line.globalMatch(tree)) {
        const int indent = static_cast<int>(match.capturedLength(1));
        // The first indented id line is a child of the root, and its indent marks the top-level
        // lines. Deeper lines belong to the last top-level listed above them.
        if (topLevelIndent < 0)
            topLevelIndent = indent;
        if (indent == topLevelIndent)
            ++fromTop;
        // A match inside a subtree takes that subtree's top-level index, so a managed client gets
        // its frame's place.
        if (found < 0 && match.captured(2).toULongLong(nullptr, 16) == wanted)
            found = fromTop;
    }
    // The list runs from the top down. With three top-levels and the window in the second, fromTop
    // ends at 2 and the level is 2 - 1 = 1; the bottom window gets 0 and a window not found gets
    // -1.
    return found < 0 ? -1 : fromTop - found;
}

std::vector<QRect> XSession::shapeRectangles(const QString& windowId) const
{
    // xwininfo -shape lists the bounding shape's extents ("Window shape extents" in the
    // Debian 12 version) and, for shaped windows, the
    // rectangles only through the X SHAPE query; xdotool has none. We use the extents
    // output of "xwininfo -shape" and leave per-rectangle checks to pixel tests.
    const QString info =
        tool(QStringLiteral("xwininfo"), { QStringLiteral("-shape"), QStringLiteral("-id"), windowId }).output;
    std::vector<QRect> rectangles;
    // The extents come as WxH+X+Y, possibly negative.
    const QRegularExpression pattern(
        QStringLiteral(R"((?:Bounding|Window) shape extents:\s*(-?\d+)x(-?\d+)\+(-?\d+)\+(-?\d+))"));
    const QRegularExpressionMatch match = pattern.match(info);
    // The fields are reordered into x, y, width, height: "20x10+5+0" gives QRect(5, 0, 20, 10).
    // Without the line the vector stays empty.
    if (match.hasMatch())
        rectangles.emplace_back(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                                match.captured(2).toInt());
    return rectangles;
}

void XSession::movePointer(int x, int y) const
{
    // Puts the pointer at root coordinates (x, y).
    tool(QStringLiteral("xdotool"), { QStringLiteral("mousemove"), QString::number(x), QString::number(y) });
}

void XSession::movePointerLikeMouse(int x, int y) const
{
    // xte takes each command as one argument, so the whole "mousemove x y" is passed as a single
    // string.
    tool(QStringLiteral("xte"), { QStringLiteral("mousemove %1 %2").arg(x).arg(y) });
}

void XSession::click(int button) const
{
    // Buttons are X button numbers: 1 is left, 2 middle and 3 right.
    tool(QStringLiteral("xdotool"), { QStringLiteral("click"), QString::number(button) });
}

void XSession::press(int button) const
{
    // Press and release are separate calls so that a test can move the pointer in between, as in a
    // drag.
    tool(QStringLiteral("xdotool"), { QStringLiteral("mousedown"), QString::number(button) });
}

void XSession::release(int button) const
{
    tool(QStringLiteral("xdotool"), { QStringLiteral("mouseup"), QString::number(button) });
}

void XSession::key(const QString& keySequence) const
{
    tool(QStringLiteral("xdotool"), { QStringLiteral("key"), keySequence });
}

void XSession::activate(const QString& windowId) const
{
    // With a manager, windowactivate asks it through _NET_ACTIVE_WINDOW, and the manager raises
    // and focuses the window.
    if (m_windowManager != WindowManager::None) {
        tool(QStringLiteral("xdotool"), { QStringLiteral("windowactivate"), windowId });
        return;
    }
    // With no manager to answer that request, the window is raised and focused directly.
    tool(QStringLiteral("xdotool"), { QStringLiteral("windowraise"), windowId });
    tool(QStringLiteral("xdotool"), { QStringLiteral("windowfocus"), windowId });
}

QPoint XSession::pointer() const
{
    const QString location =
        tool(QStringLiteral("xdotool"), { QStringLiteral("getmouselocation"), QStringLiteral("--shell") }).output;
    // --shell prints lines such as "X=321" and "Y=123"; a missing value reads as 0.
    return QPoint(numberAfter(location, QStringLiteral("X=")), numberAfter(location, QStringLiteral("Y=")));
}

QString XSession::clipboardText() const
{
    // A shorter 3 s limit; a timeout returns empty text.
    return tool(QStringLiteral("xclip"),
                { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") }, 3s)
        .output;
}

QImage XSession::screenshot() const
{
    QProcess shot;
    shot.setProcessEnvironment(environment());
    // ImageMagick's import grabs the root window and writes a PNG to stdout, run through sh with
    // the session's environment.
    shot.start(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("import -window root png:-") });
    // Returns a null image on timeout, and also when the output is not a readable PNG.
    if (!shot.waitForFinished(15000))
        return {};
    return QImage::fromData(shot.readAllStandardOutput(), "PNG");
}

// Holds the xcb connection and the root window, so the header needs no xcb types.
struct TopLevelMoves::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
};

TopLevelMoves::TopLevelMoves(const XSession& session)
    : m_connection(std::make_unique<Connection>())
{
    m_connection->connection = xcb_connect(session.display().toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(m_connection->connection)) {
        ADD_FAILURE() << "cannot reach the X server to watch its windows";
        return;
    }
    m_connection->root = xcb_setup_roots_iterator(xcb_get_setup(m_connection->connection)).data->root;
    // Substructure notify on the root reports creation, configuration and mapping of the root's
    // children: top-level windows and, under a manager, their frames.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection->connection, m_connection->root, XCB_CW_EVENT_MASK, &mask);
    // Listening from here on, once the server has the request.
    std::free(
        xcb_get_input_focus_reply(m_connection->connection, xcb_get_input_focus(m_connection->connection), nullptr));
}

TopLevelMoves::~TopLevelMoves()
{
    xcb_disconnect(m_connection->connection);
}

void TopLevelMoves::readEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection->connection)) {
        // The top bit marks events sent by a client; it is masked off so those events count as
        // well.
        switch (event->response_type & ~0x80) {
        case XCB_CREATE_NOTIFY: {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            // Only children of the root get a history here; each starts unmapped at its creation
            // place.
            if (created->parent == m_connection->root)
                m_histories[created->window] = History { QPoint(created->x, created->y), false, {} };
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            // operator[] also starts a history for a window first seen here, with a default place
            // and unmapped.
            History& history = m_histories[configured->window];
            const QPoint place(configured->x, configured->y);
            // Only moves after the first map are recorded, and only real ones, so a resize in
            // place adds nothing.
            if (history.mapped && place != history.place)
                history.placesSinceMapped.push_back(place);
            history.place = place;
            break;
        }
        case XCB_MAP_NOTIFY: {
            History& history = m_histories[reinterpret_cast<xcb_map_notify_event_t*>(event)->window];
            // The first map records where the window then is; later maps after an unmap add
            // nothing.
            if (!history.mapped)
                history.placesSinceMapped.push_back(history.place);
            history.mapped = true;
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
}

unsigned int TopLevelMoves::topLevelOf(unsigned int window) const
{
    xcb_connection_t* connection = m_connection->connection;
    // Climbs parents, at most 16 levels, until the parent is the root. A managed client thus gives
    // its frame, whose events are the ones watched.
    for (int depth = 0; depth < 16; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        // A window that no longer exists gives XCB_WINDOW_NONE, which matches no history.
        if (!tree)
            return XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == m_connection->root || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
    return XCB_WINDOW_NONE;
}

std::vector<QPoint> TopLevelMoves::placesSinceMapped(const QString& windowId)
{
    // Events are read only here, so between calls they wait in the connection's queue.
    readEvents();
    // The id is decimal, as xdotool and findWindows() give it.
    const auto found = m_histories.find(topLevelOf(windowId.toUInt()));
    // A window with no history gives an empty list, the same as one not yet mapped.
    return found == m_histories.end() ? std::vector<QPoint>() : found->second.placesSinceMapped;
}
