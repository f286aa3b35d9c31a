/*
 * Geometry helpers that place a window on the monitors. KeepOnMonitors first checks whether the
 * monitors together show the window whole. If not, it picks the monitor sharing the most area with
 * it, or else the nearest one by NearestMonitor, and clamps the window onto it with MoveInto.
 */
#include "keeponmonitors.h"

#include <QRegion>

#include <algorithm>
#include <limits>

namespace glowerbox {

namespace {

// Squared distance from the point to the nearest pixel of the rectangle; 0 inside it.
long long squaredDistance(QPoint point, const QRect& rectangle)
{
    // QRect's right() and bottom() are inclusive, so points on the edge get 0; long long keeps the
    // squares of far-apart coordinates from overflowing.
    const long long dx = std::max({ rectangle.left() - point.x(), 0, point.x() - rectangle.right() });
    const long long dy = std::max({ rectangle.top() - point.y(), 0, point.y() - rectangle.bottom() });
    return dx * dx + dy * dy;
}

// Moves a span [start, start + length) inside [low, high]; where it is longer, to low.
int keepInside(int start, int length, int low, int high)
{
    // E.g. a 300-long span in [0, 199] returns 0.
    if (length > high - low + 1)
        return low;
    // E.g. start 1500, length 191 in [0, 1023] clamps to 1023 - 191 + 1 = 833.
    return std::clamp(start, low, high - length + 1);
}

long long sharedArea(const QRect& window, const QRect& monitor)
{
    const QRect shared = window.intersected(monitor);
    return static_cast<long long>(shared.width()) * shared.height();
}

} // namespace

qsizetype NearestMonitor(QPoint point, const QList<QRect>& monitors)
{
    qsizetype nearest = -1;
    long long nearestDistance = std::numeric_limits<long long>::max();
    for (qsizetype index = 0; index < monitors.size(); ++index) {
        const long long distance = squaredDistance(point, monitors[index]);
        // The strict comparison keeps the first of monitors at equal distance; with no monitors
        // the result stays -1.
        if (distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QPoint MoveInto(const QRect& window, const QRect& area)
{
    return { keepInside(window.x(), window.width(), area.left(), area.right()),
             keepInside(window.y(), window.height(), area.top(), area.bottom()) };
}

QPoint KeepOnMonitors(const QRect& window, const QList<QRect>& monitors)
{
    // What remains after removing every monitor is the part no monitor shows; empty means the
    // window is seen whole, even when it spans several.
    QRegion unseen(window);
    for (const QRect& monitor : monitors)
        unseen -= monitor;
    if (monitors.isEmpty() || unseen.isEmpty())
        return window.topLeft();

    qsizetype best = -1;
    long long bestShared = 0;
    for (qsizetype index = 0; index < monitors.size(); ++index) {
        const long long shared = sharedArea(window, monitors[index]);
        // Starting from 0, a monitor that shows none of the window is never chosen, and best stays
        // -1.
        if (shared > bestShared) {
            best = index;
            bestShared = shared;
        }
    }
    if (best < 0)
        best = NearestMonitor(window.center(), monitors);
    return MoveInto(window, monitors[best]);
}

} // namespace glowerbox
