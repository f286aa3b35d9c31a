#pragma once

#include <QRect>

class QPainter;

namespace glowerbox {

class EyeImages;

// Paints `area` of what the window shows: the frame surface, with the eye strip over it when
// a strip-only tick has composed newer eyes. A strip-only repaint copies the strip alone.
// Both surfaces are in the window's own pixel format, so no conversion happens per tick.
// Before the images are loaded it paints nothing.
void PaintEyesWindow(QPainter& window, const EyeImages& images, const QRect& area);

} // namespace glowerbox
