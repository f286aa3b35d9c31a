#pragma once

#include "moveinput.h"

#include <QPoint>

#include <optional>

class QWidget;

namespace glowerbox {

// Hands an interactive move of a top-level window to the X window manager (EWMH's
// _NET_WM_MOVERESIZE). Driven by the pointer, the manager takes hold of the window at the
// pointer's position of this moment, as if the user had pressed on a title bar there, and
// moves it with the pointer until a click (openbox and xfwm4 end it on the release of any
// button when none was held at the start). Driven by the keyboard
// (_NET_WM_MOVERESIZE_MOVE_KEYBOARD), its arrow keys move the window until Return. Escape
// puts the window back.
// False, with nothing asked, where no manager that moves windows this way runs (a bare X
// server) or the window is not on X11. A manager may also leave the request unanswered (those
// that move only while a button is held); PointerHeldElsewhere and KeyboardHeldElsewhere tell.
bool StartWindowManagerMove(QWidget& window, MoveInput input);

// Whether another program holds the pointer, as a window manager does while it moves a window:
// found by taking the pointer for a moment. False off X11.
bool PointerHeldElsewhere(QWidget& window);

// Whether another program holds the keyboard, as a window manager does while the keyboard
// moves a window; found the same way. False off X11.
bool KeyboardHeldElsewhere(QWidget& window);

// Where the X server has the window's top-left corner now, in the root window's pixels: a
// manager that moves a frame tells its client only when the move ends, if at all. Empty off
// X11.
std::optional<QPoint> WindowPlaceOnServer(QWidget& window);

} // namespace glowerbox
