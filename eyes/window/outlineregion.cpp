/*
 * Turns a list of outline points into a polygon region; with winding fill, overlapping loops count
 * as inside.
 */
#include "outlineregion.h"

#include <QPolygon>

namespace glowerbox {

QRegion OutlineRegion(std::span<const OutlinePoint> outline)
{
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(outline.size()));
    for (const OutlinePoint& point : outline)
        polygon.append(QPoint(point.x, point.y));
    return QRegion(polygon, Qt::WindingFill);
}

} // namespace glowerbox
