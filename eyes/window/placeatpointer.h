#pragma once

#include <QPoint>

// The window's top-left corner when it opens at the pointer: right of x 540 the window
// hangs to the left of the pointer, below y 400 above it, so it opens with one of its
// corners on the pointer. The thresholds are fixed; the screen's size is not consulted.
// E.g. (100, 100) -> (100, 100); (541, 401) -> (350, 182).
QPoint PlaceAtPointer(QPoint pointer);
