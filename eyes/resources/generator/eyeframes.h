#pragma once

#include "pixelcanvas.h"
#include "pixelmask.h"

// The eye frames: everything the window copies into the two eye cells. All of it is in frame
// coordinates (64 x 64; the cells show columns 8..55).

namespace glowerbox {

// Where the eyeball shows for gaze 0..7 (clockwise from up-right).
PixelMask eyeOpening(int gaze);
// The straight-ahead eye of the still picture, which no gaze uses.
PixelMask restingEyeOpening();

// The face around one eye with the lid bulging over it, before any opening is cut: the part
// every frame, the closed eye and the monster picture share.
PixelCanvas paintEyeFace();
// The lids' rims and creases around an opening, painted over the face.
void paintLidsAround(PixelCanvas& frame, const PixelMask& opening);

PixelCanvas paintEyeball();
PixelCanvas paintClosedEye();
// The cell of the monster picture: the resting eye looking straight out.
PixelCanvas paintRestingEye();

PixelCanvas paintMaskStrip();
PixelCanvas paintSurroundStrip();

} // namespace glowerbox
