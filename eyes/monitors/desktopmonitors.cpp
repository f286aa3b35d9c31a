#include "desktopmonitors.h"

#include "x11struts.h"

#include <QGuiApplication>
#include <QRectF>
#include <QScreen>

namespace glowerbox {

namespace {

// A claim in the X server's pixels as Qt places it on this monitor: Qt keeps each monitor's
// top-left corner and scales what lies beyond it (QT_SCALE_FACTOR, a device pixel ratio).
// Rounded outward, so a scaled panel is never overlapped by the part of a pixel.
EdgeClaim onMonitor(const EdgeClaim& claim, const QScreen& monitor)
{
    const qreal scale = monitor.devicePixelRatio();
    if (scale == 1.0)
        return claim;
    const QPointF origin = monitor.geometry().topLeft();
    const QRectF area(origin + (QPointF(claim.area.topLeft()) - origin) / scale, QSizeF(claim.area.size()) / scale);
    return { claim.edge, area.toAlignedRect() };
}

} // namespace

DesktopMonitors CurrentDesktopMonitors()
{
    QList<EdgeClaim> claims;
    if (const std::optional<ScreenStruts> struts = X11ScreenStruts()) {
        for (const Strut& strut : struts->struts)
            claims += ClaimsOf(strut, struts->screen);
    }
    DesktopMonitors monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        QList<EdgeClaim> onThisMonitor;
        for (const EdgeClaim& claim : claims)
            onThisMonitor.append(onMonitor(claim, *screen));
        monitors.geometries.append(screen->geometry());
        monitors.workAreas.append(WorkArea(screen->geometry(), onThisMonitor));
    }
    return monitors;
}

} // namespace glowerbox
