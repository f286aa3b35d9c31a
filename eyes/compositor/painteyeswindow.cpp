/*
 * Paints a requested rectangle of the eyes window from the loaded images. It copies from the frame
 * surface wherever that holds the current eyes, and from the eye strip wherever the strip holds
 * newer ones.
 */
#include "painteyeswindow.h"

#include "eyegeometry.h"
#include "eyeimages.h"

#include <QPainter>

namespace glowerbox {

using EyeGeometry::StripArea;

static void paintStrip(QPainter& window, const EyeImages& images, const QRect& area)
{
    // The strip image starts at StripArea's top-left, so the window rectangle is shifted into the
    // strip's own coordinates to find the source pixels.
    window.drawImage(area.topLeft(), images.EyeStrip(), area.translated(-StripArea.topLeft()));
}

void PaintEyesWindow(QPainter& window, const EyeImages& images, const QRect& area)
{
    if (!images.isLoaded() || area.isEmpty())
        return;
    if (!images.stripAheadOfFrame()) {
        window.drawImage(area.topLeft(), images.FrameSurface(), area);
        return;
    }
    const QRect stripPart = area & StripArea;
    // A rectangle wholly inside the strip, as a strip-only repaint asks for, needs no frame pixels
    // at all.
    if (stripPart == area) {
        paintStrip(window, images, area);
        return;
    }
    // The frame goes first and the strip over it; the other way round, the frame's older eyes
    // would cover the newer ones.
    window.drawImage(area.topLeft(), images.FrameSurface(), area);
    if (!stripPart.isEmpty())
        paintStrip(window, images, stripPart);
}

} // namespace glowerbox
