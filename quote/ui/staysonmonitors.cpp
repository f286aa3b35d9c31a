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

QList<QRect> monitorGeometries()
{
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append(screen->geometry());
    return monitors;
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
    const QList<QRect> monitors = monitorGeometries();
    QWidgetList windows = QApplication::topLevelWidgets();
    // Owners first: a window over another is then judged where its owner has come to.
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QWidget* window) { return !window->parentWidget(); });
    for (QWidget* window : windows) {
        if (!window->isVisible() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        tryStep([&] {
            if (const std::optional<QPoint> place = keepOnMonitors(window->geometry(), knownFrame(*window), monitors))
                window->setGeometry(QRect(*place, window->size()));
        });
    }
}

} // namespace aphorel
