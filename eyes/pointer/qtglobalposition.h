#pragma once

#include <QPoint>
#include <QRect>

#include <span>

namespace glowerbox {

// A screen as Qt shows it: its rectangle in Qt's global coordinates and its device pixel ratio.
struct ScaledScreen {
    QRect geometry;
    qreal devicePixelRatio = 1;
};

// Where a pixel of the X server's root window lies in Qt's global coordinates, as QCursor::pos()
// tells it. Qt leaves each screen's top-left corner where the X server puts it and shrinks the
// screen about that corner by its device pixel ratio, rounding to whole pixels; so screens of
// another ratio than 1 leave gaps between them in Qt's coordinates. The pixel is taken on the
// screen that shows it, else on the first screen (pass Qt's primary screen first).
// E.g. one 2048 x 768 screen at ratio 1.5 (1365 x 512 for Qt): (1500, 300) -> (1000, 200).
// Two 1024 x 768 screens side by side, the right one at ratio 2 (512 x 384 at (1024, 0)):
// (1500, 300) -> (1262, 150); (1000, 300) -> (1000, 300).
QPoint QtGlobalPosition(QPoint rootPixel, std::span<const ScaledScreen> screens);

} // namespace glowerbox
