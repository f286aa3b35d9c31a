#pragma once

#include "tickoutcome.h"

#include <QRect>

namespace glowerbox {

class EyeImages;

// Which part of the window a tick has composed anew and must show.
enum class EyesUpdate {
    Nothing, // the window keeps what it shows
    EyeStrip, // only the 96 x 64 eye strip at (52, 48)
    WholePicture, // the whole 191 x 219 picture
};

// Composes one tick's outcome off screen. Open eyes are built in the eye strip: each eyeball
// copied at its offset, ANDed with the mask frame of its gaze and ORed with the matching
// surround frame, so every pixel is the eyeball's where the mask is white and the surround's
// where it is black. A full redraw, and every blink whatever `fullRedraw` says, also lays the
// strip into the monster picture on the frame surface. A timer tick whose open eyes are the
// ones the strip already holds draws nothing. Before the images are loaded nothing is drawn.
EyesUpdate ComposeEyes(EyeImages& images, const TickOutcome& outcome, bool fullRedraw);

// Whether ComposeEyes would change the window for a timer tick with this outcome: closed eyes
// always do, open eyes unless the strip already shows them, NoDraw never, nor anything before
// the images are loaded.
bool TimerTickChangesWindow(const EyeImages& images, const TickOutcome& outcome);

// The window area an update has to repaint.
QRect EyesUpdateArea(EyesUpdate update);

} // namespace glowerbox
