#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace glowerbox {

// The window's top-left corner when it opens at the pointer, on the monitor that shows the
// pointer (the nearest monitor when none does). Counted from that monitor's top-left corner,
// right of x 540 the window hangs to the left of the pointer and below y 400 above it, so it
// opens with one of its corners on the pointer; then it is pushed back inside the monitor's
// work area (the monitor less the panels' struts; workAreas holds one for each monitor, or
// none) wherever it would stick out (along a side the area is too small for, its left or top
// edge meets the area's). With no monitors the thresholds count from the screen's origin.
// E.g. one 1024 x 768 monitor: (100, 100) -> (100, 100); (541, 401) -> (350, 182); with a
// 30-pixel panel along its bottom, (10, 750) -> (10, 519).
// Two 1024 x 768 monitors side by side: (1030, 300) -> (1030, 300), on the right one.
QPoint PlaceAtPointer(QPoint pointer, const QList<QRect>& monitors, const QList<QRect>& workAreas = {});

} // namespace glowerbox
