#pragma once

#include "pixelcanvas.h"

namespace glowerbox {

// The program's icons on a see-through background, each drawn for its own size (16 or 32).
PixelCanvas paintEyesIcon(int size);
PixelCanvas paintFloppyIcon(int size);
PixelCanvas paintCompactDiscIcon(int size);

} // namespace glowerbox
