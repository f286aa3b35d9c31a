#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Windows are placed in twips, 1440 to the inch: 15 to a device-independent pixel.
inline constexpr int TwipsPerPixel = 15;

int twipsToPixels(int twips);

// Where a window of the given outer size goes to be centred on a screen, both in twips:
// the differences halved and truncated toward zero, so an odd difference leaves the window
// half a twip before the exact centre, and a screen smaller than the window gives negative
// coordinates.
QPoint centredPosition(QSize screenTwips, QSize windowTwips);

QSize screenSizeTwips(const QWidget& window);
// The window with its frame, as far as the window manager has told us about the frame.
QSize outerSizeTwips(const QWidget& window);

// Centres a window on its screen without changing its size.
void CenterForm(QWidget& form);
