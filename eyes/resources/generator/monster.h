#pragma once

#include "pixelcanvas.h"

namespace glowerbox {

// The monster picture, 192 x 220: the head inside the window's head outline and, below the
// chin, the hands and the name scroll inside the plate outline; black everywhere else.
PixelCanvas paintMonster();

} // namespace glowerbox
