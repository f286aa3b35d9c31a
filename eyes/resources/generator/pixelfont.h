#pragma once

#include "ink.h"

#include <string_view>

namespace glowerbox {

class PixelCanvas;

// A small hand-drawn font for lettering inside pictures: capitals 7 pixels high, small letters
// 5 high on the same baseline, one pixel between letters.
int pixelTextWidth(std::string_view text);
// Draws the text with its top-left at (x, y); a shadow ink other than Clear is put one pixel
// down and to the right of each stroke first.
void drawPixelText(PixelCanvas& canvas, int x, int y, std::string_view text, Ink ink, Ink shadow);

} // namespace glowerbox
