#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace glowerbox {

// The monitor that shows the point, else the one nearest to it (the first of equals); -1 when
// there are none.
qsizetype NearestMonitor(QPoint point, const QList<QRect>& monitors);

// Where a window goes to lie wholly inside the area, moved no further than it must; along a
// side the area is too small for, its left or top edge meets the area's.
QPoint MoveInto(const QRect& window, const QRect& area);

// Where a window goes so that it is seen whole after the monitors changed: where the monitors
// together show all of it, where it is; else wholly onto the monitor that shows the most of it,
// or, where none shows any, the one nearest its middle. Where no monitors are known, where it is.
// E.g. two 1024 x 768 monitors side by side and the right one gone: a 191 x 219 window at
// (1500, 300) goes to (833, 300), and one at (950, 300), partly on the left one, too.
QPoint KeepOnMonitors(const QRect& window, const QList<QRect>& monitors);

} // namespace glowerbox
