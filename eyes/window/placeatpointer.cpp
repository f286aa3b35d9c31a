/*
 * Places the window with a corner at the pointer, measured from the top-left of the monitor
 * nearest the pointer, then pushes it back inside that monitor. With no monitors the thresholds
 * count from (0, 0) and the corner is returned unclamped.
 */
#include "placeatpointer.h"

#include "eyegeometry.h"

#include <algorithm>
#include <limits>

namespace glowerbox {

namespace {

constexpr int ThresholdX = 540;
constexpr int ThresholdY = 400;

// Squared distance from the point to the nearest pixel of the rectangle; 0 inside it.
long long squaredDistance(QPoint point, const QRect& rectangle)
{
    const long long dx = std::max({ rectangle.left() - point.x(), 0, point.x() - rectangle.right() });
    const long long dy = std::max({ rectangle.top() - point.y(), 0, point.y() - rectangle.bottom() });
    return dx * dx + dy * dy;
}

// Strict comparison keeps the first monitor on ties, and a monitor containing the pointer scores
// 0. The list must not be empty.
const QRect& monitorNearest(QPoint pointer, const QList<QRect>& monitors)
{
    const QRect* nearest = &monitors.front();
    long long nearestDistance = std::numeric_limits<long long>::max();
    for (const QRect& monitor : monitors) {
        const long long distance = squaredDistance(pointer, monitor);
        if (distance < nearestDistance) {
            nearest = &monitor;
            nearestDistance = distance;
        }
    }
    return *nearest;
}

// Moves a span [start, start + length) inside [low, high]; where it is longer, to low.
int keepInside(int start, int length, int low, int high)
{
    if (length > high - low + 1)
        return low;
    // E.g. start 1800, length 191 in [0, 1919] clamps to 1729, so the span ends on 1919.
    return std::clamp(start, low, high - length + 1);
}

} // namespace

QPoint PlaceAtPointer(QPoint pointer, const QList<QRect>& monitors)
{
    const QSize size = EyeGeometry::PictureSize;
    const QRect monitor = monitors.isEmpty() ? QRect() : monitorNearest(pointer, monitors);
    const QPoint origin = monitors.isEmpty() ? QPoint(0, 0) : monitor.topLeft();

    QPoint corner = pointer;
    // E.g. monitor at (0, 0), pointer (541, 401): corner (350, 182), already inside a 1920 x 1080
    // monitor.
    if (pointer.x() - origin.x() > ThresholdX)
        corner.rx() -= size.width();
    if (pointer.y() - origin.y() > ThresholdY)
        corner.ry() -= size.height();
    if (monitors.isEmpty())
        return corner;
    return QPoint(keepInside(corner.x(), size.width(), monitor.left(), monitor.right()),
                  keepInside(corner.y(), size.height(), monitor.top(), monitor.bottom()));
}

} // namespace glowerbox
