#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QScreen;
class QWidget;

namespace aphorel {

// Windows are placed in twips, 1440 to the inch: 15 to a device-independent pixel.
inline constexpr int TwipsPerPixel = 15;

int twipsToPixels(int twips);

// Where a window of the given outer size goes to be centred on a screen, both in twips:
// the differences halved and truncated toward zero, so an odd difference leaves the window
// half a twip before the exact centre, and a screen smaller than the window gives negative
// coordinates.
QPoint centredPosition(QSize screenTwips, QSize windowTwips);

// On a scaled display (QT_SCALE_FACTOR, an Xft.dpi of 144 or 192) Qt's coordinates are the X
// server's pixels shrunk by the monitor's scale about the monitor's top-left corner; Qt takes
// them back to whole pixels of the server rounding halves away from zero, so at 1.5 Qt's
// pixels fall on the server's 0, 2, 3, 5, 6, ... and a third of the server's pixels cannot be
// reached. Window managers announce frames in the server's pixels.

// Where a window's client area goes, in Qt's coordinates, so that the window with its frame is
// centred on the monitor by the twips arithmetic above, done in the X server's pixels. The
// monitor and the client area are given in Qt's coordinates, the frame in the server's pixels,
// and the monitor's scale; a twip stays 1/15 of Qt's pixel, so 15 / scale of them make a
// pixel of the server. E.g. a 385 x 263 client area in a frame of 1 pixel with a 20-pixel title
// bar, on the right one of two 1024 x 768 monitors side by side: the frame is 387 x 284 pixels
// (5805 x 4260 twips), goes to (4777, 3630) twips = (318, 242) pixels on that monitor, so the
// client area to (1024 + 319, 262). At scale 2 on a 2048 x 1536 monitor at (0, 0) (1024 x 768
// for Qt) the frame is 772 x 547 of the server's pixels (5790 x 4102.5 twips) and goes to
// (4785, 3709) twips = (638, 494.5) pixels, so the client area to the server's (639, 514.5),
// which Qt's (319, 257) come nearest: the server's (638, 514). Where two of Qt's pixels come as
// near, the lower one is taken.
QPoint centredClientPosition(const QRect& monitor, QSize clientSize, const QMargins& frame, qreal scale = 1);

// Where a window's client area goes when the monitors have changed under it (one unplugged or
// switched off, the resolution lowered): nowhere while the monitors together show the whole
// window, frame included; else centred as above on the monitor that shows the most of it, or,
// where none shows any of it, on the one nearest its middle. All in the same pixels.
// E.g. 1024 x 768 monitors side by side and the right one gone: a 385 x 263 client area at
// (1344, 262) in a frame of 1 pixel with a 20-pixel title bar goes to (319, 262).
std::optional<QPoint> keepOnMonitors(const QRect& clientArea, const QMargins& frame, const QList<QRect>& monitors);

// The monitor that holds the pointer; the primary one where none does.
QScreen* monitorAtPointer();
// The monitor a window is on: where its middle lies once shown or placed, else the one it was
// made for.
QScreen* monitorOf(const QWidget& window);

// The frame of a shown window as far as it is known, in the X server's pixels: what the window
// manager announced, else what Qt makes of where the window lies in its frame. No frame while
// neither knows.
QMargins knownFrame(const QWidget& window);

// Where a shown window lies, frame included, in Qt's coordinates, from where the X server has
// it. Qt's own idea lags behind a window that went to another monitor: it reads the window's
// new place in the old monitor's coordinates. Qt's idea where there is no X server to ask.
QRect shownFrameGeometry(const QWidget& window);

// Centres a window, frame included, on its monitor without changing its size. A window owned
// by another (the About window, the help) goes on its owner's monitor. Before a window is
// first shown, the window manager is asked what frame it will give it, so the window appears
// centred; a manager that does not say in time gets the window centred again once its frame
// is known.
void CenterForm(QWidget& form);

} // namespace aphorel
