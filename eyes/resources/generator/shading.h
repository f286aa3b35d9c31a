#pragma once

#include "ink.h"

namespace glowerbox {

class PixelCanvas;
class PixelMask;

// One surface's inks: lit from the upper left, shaded toward the lower right.
struct SurfaceTones {
    Ink outline;
    Ink base;
    Ink light;
    Ink shade;
    // Widths of the lit and shaded bands inside the outline, in pixels.
    int lightWidth = 1;
    int shadeWidth = 2;
    // Shade as a checkerboard of shade and base instead of solid.
    bool ditherShade = false;
    // Beyond the solid lit rim, a further band of light as a checkerboard.
    int ditherLightWidth = 0;
};

// Fills the area as one rounded surface: outline on its rim, a lit band along the upper-left
// rim and a shaded band along the lower-right rim.
void paintSurface(PixelCanvas& canvas, const PixelMask& area, const SurfaceTones& tones);

// Every other pixel of the area in `ink`, on the checkerboard of (x + y) even.
void paintChecker(PixelCanvas& canvas, const PixelMask& area, Ink ink);

} // namespace glowerbox
