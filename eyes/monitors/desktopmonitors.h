#pragma once

#include <QList>
#include <QRect>

namespace glowerbox {

// The monitors as Qt knows them, each with its work area (the monitor less the panels on it),
// in Qt's coordinates, one work area for each monitor in the same order.
struct DesktopMonitors {
    QList<QRect> geometries;
    QList<QRect> workAreas;
};

DesktopMonitors CurrentDesktopMonitors();

} // namespace glowerbox
