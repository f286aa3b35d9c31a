#include "staysonmonitors.h"

#include "placement.h"
#include "stepbystep.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace aphorel {

namespace {

// A change comes as several signals (a monitor removed, the others' geometry), and window
// managers move the windows they lose in between; the windows are looked at once they are done.
constexpr std::chrono::milliseconds SettleTime(300);

// The X server's pixels under a rectangle of Qt's coordinates on a monitor, where window
// managers count the frame: Qt scales about the monitor's corner.
QRect inServerPixels(const QRect& rect, const QScreen& monitor)
{
    const QPoint corner = monitor.geometry().topLeft();
    return { corner + (rect.topLeft() - corner) * monitor.devicePixelRatio(),
             rect.size() * monitor.devicePixelRatio() };
}

QList<QRect> monitorsInServerPixels()
{
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append(inServerPixels(screen->geometry(), *screen));
    return monitors;
}

// The monitor that shows the middle of a rectangle of the server's pixels; the given one where
// none does.
const QScreen& monitorShowing(const QRect& rect, const QScreen& otherwise)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (inServerPixels(screen->geometry(), *screen).contains(rect.center()))
            return *screen;
    }
    return otherwise;
}

} // namespace

StaysOnMonitors::StaysOnMonitors(QObject* parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleTime);
    connect(&m_settle, &QTimer::timeout, this, [this] { bringBack(); });
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        m_settle.start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, &m_settle, qOverload<>(&QTimer::start));
}

void StaysOnMonitors::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, &m_settle, qOverload<>(&QTimer::start));
}

void StaysOnMonitors::bringBack()
{
    // Judged in the server's pixels, the frame's own.
    const QList<QRect> monitors = monitorsInServerPixels();
    QWidgetList windows = QApplication::topLevelWidgets();
    // Owners first: a window over another is then judged where its owner has come to.
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QWidget* window) { return !window->parentWidget(); });
    for (QWidget* window : windows) {
        if (!window->isVisible() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        tryStep([&] {
            const QScreen* monitor = window->screen();
            if (!monitor)
                return;
            const QRect clientArea = inServerPixels(window->geometry(), *monitor);
            const QMargins frame = knownFrame(*window);
            const std::optional<QPoint> place = keepOnMonitors(clientArea, frame, monitors);
            if (!place)
                return;
            // Centred on the monitor chosen as CenterForm centres, straight into Qt's coordinates:
            // rounded to the server's whole pixels first, a scaled window could land a pixel
            // and a half off.
            const QScreen& target = monitorShowing(QRect(*place, clientArea.size()), *monitor);
            window->setGeometry(
                QRect(centredClientPosition(target.geometry(), window->size(), frame, target.devicePixelRatio()),
                      window->size()));
        });
    }
}

} // namespace aphorel
