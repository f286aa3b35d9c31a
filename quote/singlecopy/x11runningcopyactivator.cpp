#include "x11runningcopyactivator.h"

#include "x11connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSizeF>
#include <QSysInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace aphorel {

namespace {

// The kernel's name for a process: its program's file name, cut to 15 characters.
QByteArray programNameOf(const QString& process)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(process));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// A live process of this user, other than this one, that runs a program of this one's name.
bool isAnotherCopyOfThisProgram(std::uint32_t pid)
{
    if (pid == 0 || pid == static_cast<std::uint32_t>(getpid()))
        return false;
    const QString process = QString::number(pid);
    struct stat status { };
    if (stat(QStringLiteral("/proc/%1").arg(process).toLocal8Bit().constData(), &status) != 0
        || status.st_uid != getuid())
        return false;
    const QByteArray name = programNameOf(process);
    return !name.isEmpty() && name == programNameOf(QStringLiteral("self"));
}

class RunningCopyWindows {
public:
    explicit RunningCopyWindows(const X11Connection& x11)
        : m_x11(x11)
        , m_windows(x11.topLevelWindows())
    {
    }

    std::optional<xcb_window_t> mainWindow(const QString& title) const
    {
        for (const xcb_window_t window : m_windows) {
            if (m_x11.title(window) == title && isThisProgramsClass(window) && processOf(window))
                return window;
        }
        return std::nullopt;
    }

    // The window itself, then each shown window of the same process that stands over the one
    // before it (WM_TRANSIENT_FOR): the About window over the main window, a message box over
    // the About window.
    std::vector<xcb_window_t> withModalChain(xcb_window_t mainWindow) const
    {
        std::vector<xcb_window_t> chain { mainWindow };
        const std::optional<std::uint32_t> process = processOf(mainWindow);
        // A transient of a transient is looked for at most as often as there are windows.
        for (std::size_t step = 0; step < m_windows.size(); ++step) {
            const std::optional<xcb_window_t> over = shownTransientOf(chain.back(), *process);
            if (!over)
                break;
            chain.push_back(*over);
        }
        return chain;
    }

private:
    bool isThisProgramsClass(xcb_window_t window) const
    {
        // WM_CLASS is the instance name and the class name, each ended by a zero byte.
        const std::optional<QByteArray> wmClass = m_x11.bytes(window, XCB_ATOM_WM_CLASS);
        if (!wmClass)
            return false;
        const QList<QByteArray> names = wmClass->split('\0');
        return names.size() >= 2 && names[1] == QCoreApplication::applicationName().toLocal8Bit();
    }

    std::optional<std::uint32_t> processOf(xcb_window_t window) const
    {
        const std::vector<std::uint32_t> pid = m_x11.values(window, m_x11.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        const std::optional<QByteArray> machine = m_x11.bytes(window, XCB_ATOM_WM_CLIENT_MACHINE);
        // A process id means nothing on another machine.
        if (pid.size() != 1 || !machine || *machine != QSysInfo::machineHostName().toLocal8Bit()
            || !isAnotherCopyOfThisProgram(pid[0]))
            return std::nullopt;
        return pid[0];
    }

    std::optional<xcb_window_t> shownTransientOf(xcb_window_t owner, std::uint32_t process) const
    {
        for (const xcb_window_t window : m_windows) {
            const std::vector<std::uint32_t> transientFor = m_x11.values(window, XCB_ATOM_WM_TRANSIENT_FOR,
                                                                         XCB_ATOM_WINDOW);
            if (transientFor.size() == 1 && transientFor[0] == owner && isShown(window)
                && m_x11.values(window, m_x11.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL)
                    == std::vector<std::uint32_t> { process })
                return window;
        }
        return std::nullopt;
    }

    // Mapped, or minimised by the window manager along with its owner.
    bool isShown(xcb_window_t window) const
    {
        if (m_x11.isViewable(window))
            return true;
        const xcb_atom_t wmState = m_x11.atom("WM_STATE");
        const std::vector<std::uint32_t> state = m_x11.values(window, wmState, wmState);
        constexpr std::uint32_t IconicState = 3;
        return !state.empty() && state[0] == IconicState;
    }

    const X11Connection& m_x11;
    std::vector<xcb_window_t> m_windows;
};

// The monitors in the X server's pixels: Qt keeps each monitor's top-left corner and scales
// what lies beyond it.
QList<QRect> monitorsInPixels()
{
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        monitors.append(QRect(geometry.topLeft(), (QSizeF(geometry.size()) * screen->devicePixelRatio()).toSize()));
    }
    return monitors;
}

// The window's client area on the screen, and the frame its manager says it drew round it.
std::optional<QRect> clientAreaOf(const X11Connection& x11, xcb_window_t window)
{
    xcb_connection_t* connection = x11.connection();
    const auto geometryCookie = xcb_get_geometry(connection, window);
    const auto originCookie = xcb_translate_coordinates(connection, window, x11.root(), 0, 0);
    const auto geometry = AdoptReply(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const auto origin = AdoptReply(xcb_translate_coordinates_reply(connection, originCookie, nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QMargins frameOf(const X11Connection& x11, xcb_window_t window)
{
    const std::vector<std::uint32_t> extents = x11.values(window, x11.atom("_NET_FRAME_EXTENTS"),
                                                          XCB_ATOM_CARDINAL); // left, right, top, bottom
    if (extents.size() != 4)
        return {};
    return { static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
             static_cast<int>(extents[3]) };
}

void moveClientArea(const X11Connection& x11, xcb_window_t window, QPoint place)
{
    if (x11.managerSupports("_NET_MOVERESIZE_WINDOW")) {
        // The client area's own place (static gravity), on the user's behalf (source 2), as a
        // pager asks: the user has just asked for the window.
        constexpr std::uint32_t StaticGravity = 10;
        constexpr std::uint32_t WithX = 1U << 8;
        constexpr std::uint32_t WithY = 1U << 9;
        constexpr std::uint32_t SourceUser = 2U << 12;
        x11.sendToManager(window, x11.atom("_NET_MOVERESIZE_WINDOW"),
                          { StaticGravity | WithX | WithY | SourceUser, static_cast<std::uint32_t>(place.x()),
                            static_cast<std::uint32_t>(place.y()), 0, 0 });
        return;
    }
    const std::array<std::uint32_t, 2> position { static_cast<std::uint32_t>(place.x()),
                                                  static_cast<std::uint32_t>(place.y()) };
    xcb_configure_window(x11.connection(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position.data());
}

} // namespace

X11RunningCopyActivator::X11RunningCopyActivator(Placement placement)
    : m_placement(std::move(placement))
{
}

void X11RunningCopyActivator::bringToFront(const QString& mainWindowTitle)
{
    const std::optional<X11Connection> x11 = X11Connection::ofApplication();
    if (!x11)
        return;
    const RunningCopyWindows windows(*x11);
    const std::optional<xcb_window_t> mainWindow = windows.mainWindow(mainWindowTitle);
    if (!mainWindow)
        return;
    bringForward(*x11, windows.withModalChain(*mainWindow));
}

void X11RunningCopyActivator::bringOwnWindowsForward(const std::vector<xcb_window_t>& chain)
{
    if (const std::optional<X11Connection> x11 = X11Connection::ofApplication(); x11 && !chain.empty())
        bringForward(*x11, chain);
}

void X11RunningCopyActivator::bringForward(const X11Connection& x11, const std::vector<xcb_window_t>& chain)
{
    if (m_placement) {
        const QList<QRect> monitors = monitorsInPixels();
        for (const xcb_window_t window : chain) {
            const std::optional<QRect> clientArea = clientAreaOf(x11, window);
            if (!clientArea)
                continue;
            if (const std::optional<QPoint> place = m_placement(*clientArea, frameOf(x11, window), monitors))
                moveClientArea(x11, window, *place);
        }
    }

    if (x11.managerSupports("_NET_ACTIVE_WINDOW")) {
        // Source 2 speaks for the user, as a taskbar does: the user has just asked for the
        // program again, so a manager that prevents focus stealing is to let it through.
        constexpr std::uint32_t SourceUser = 2;
        const xcb_atom_t activeWindow = x11.atom("_NET_ACTIVE_WINDOW");
        for (const xcb_window_t window : chain)
            x11.sendToManager(window, activeWindow, { SourceUser, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0 });
    } else {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        for (const xcb_window_t window : chain)
            xcb_configure_window(x11.connection(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(x11.connection(), XCB_INPUT_FOCUS_PARENT, chain.back(), XCB_CURRENT_TIME);
    }
    // A second start ends next: its requests must have reached the server before its connection goes.
    x11.sync();
}

} // namespace aphorel
