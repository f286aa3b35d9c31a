#pragma once

class QWidget;

namespace glowerbox {

// Hands an interactive move of a top-level window to the X window manager (EWMH's
// _NET_WM_MOVERESIZE), which takes hold of the window at the pointer's position of this
// moment, as if the user had pressed on a title bar there. The manager moves the window with
// the pointer until a click (openbox, xfwm4 and metacity end it on the left button's
// release); Escape puts the window back.
// False, with nothing asked, where no manager that moves windows this way runs (a bare X
// server) or the window is not on X11.
bool StartWindowManagerMove(QWidget& window);

} // namespace glowerbox
