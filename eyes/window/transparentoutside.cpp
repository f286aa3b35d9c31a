/*
 * Keeps the picture's rectangle minus the outline as a list of rectangles, and fills whatever part
 * of a repainted area falls there with transparent pixels.
 */
#include "transparentoutside.h"

#include "eyegeometry.h"

#include <QPainter>

namespace glowerbox {

void TransparentOutside::setOutline(const QRegion& inside)
{
    const QRegion outside = QRegion(QRect(QPoint(0, 0), EyeGeometry::PictureSize)) - inside;
    // Stored as plain rectangles so that clear walks them without building regions.
    m_outside.assign(outside.begin(), outside.end());
}

void TransparentOutside::clear(QPainter& painter, const QRect& area) const
{
    const QPainter::CompositionMode mode = painter.compositionMode();
    // Source mode makes the transparent fill replace pixels; blended over them, it would change
    // nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& outside : m_outside) {
        const QRect part = outside & area;
        if (!part.isEmpty())
            painter.fillRect(part, Qt::transparent);
    }
    painter.setCompositionMode(mode);
}

} // namespace glowerbox
