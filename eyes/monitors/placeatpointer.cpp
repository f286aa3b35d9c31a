/*
 * Chooses the window's corner from where the pointer lies on its nearest monitor, then clamps the
 * window into that monitor's work area with MoveInto.
 */
#include "placeatpointer.h"

#include "eyegeometry.h"
#include "keeponmonitors.h"

namespace glowerbox {

namespace {

constexpr int ThresholdX = 540;
constexpr int ThresholdY = 400;

} // namespace

QPoint PlaceAtPointer(QPoint pointer, const QList<QRect>& monitors, const QList<QRect>& workAreas)
{
    const QSize size = EyeGeometry::PictureSize;
    const qsizetype nearest = NearestMonitor(pointer, monitors);
    const QPoint origin = nearest < 0 ? QPoint(0, 0) : monitors[nearest].topLeft();

    QPoint corner = pointer;
    // E.g. pointer (541, 401) on a monitor at the origin: 541 > 540 gives x 541 - 191 = 350, and
    // 401 > 400 gives y 401 - 219 = 182.
    if (pointer.x() - origin.x() > ThresholdX)
        corner.rx() -= size.width();
    if (pointer.y() - origin.y() > ThresholdY)
        corner.ry() -= size.height();
    if (nearest < 0)
        return corner;
    // The whole monitor is used when the work areas don't match the monitors one for one, as with
    // the empty default.
    const QRect& area = workAreas.size() == monitors.size() ? workAreas[nearest] : monitors[nearest];
    return MoveInto(QRect(corner, size), area);
}

} // namespace glowerbox
