#include "staysonmonitors.h"

#include "desktopmonitors.h"
#include "keeponmonitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <chrono>

namespace glowerbox {

namespace {

// A change comes as several signals (a monitor removed, the others' geometry, the work area),
// and window managers move the windows they lose in between; the window is looked at once
// they are done.
constexpr std::chrono::milliseconds SettleTime(300);

} // namespace

StaysOnMonitors::StaysOnMonitors(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleTime);
    connect(&m_settle, &QTimer::timeout, this, [this] { keepInSight(); });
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
    connect(screen, &QScreen::availableGeometryChanged, &m_settle, qOverload<>(&QTimer::start));
}

void StaysOnMonitors::keepInSight()
{
    const QRect place = m_window->frameGeometry();
    const QPoint kept = KeepOnMonitors(place, CurrentDesktopMonitors().workAreas);
    if (kept != place.topLeft())
        m_window->move(kept);
}

} // namespace glowerbox
