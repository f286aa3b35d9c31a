#pragma once

class QWidget;

namespace glowerbox {

// Gives the window's X input shape the outline of its bounding shape. The X server itself
// passes clicks beside the bounding shape on, but a compositor that takes an X window's input
// region from its input shape alone leaves that at the whole rectangle unless it is set, and
// the monster would swallow the clicks beside it. Nothing happens off X11 or without SHAPE.
void CopyBoundingShapeToInput(QWidget& window);

} // namespace glowerbox
