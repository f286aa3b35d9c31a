#include "placeatpointer.h"

#include "eyegeometry.h"

QPoint PlaceAtPointer(QPoint pointer)
{
    constexpr int thresholdX = 540;
    constexpr int thresholdY = 400;
    QPoint corner = pointer;
    if (corner.x() > thresholdX)
        corner.rx() -= EyeGeometry::PictureSize.width();
    if (corner.y() > thresholdY)
        corner.ry() -= EyeGeometry::PictureSize.height();
    return corner;
}
