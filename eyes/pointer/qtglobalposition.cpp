#include "qtglobalposition.h"

namespace glowerbox {

namespace {

// Qt rounds a screen's size to whole pixels of its own, so the pixels of the X server a screen
// covers are known only to within half a pixel of Qt's: up to (width + 0.5) x ratio of them.
bool mayShow(const ScaledScreen& screen, QPoint rootPixel)
{
    const QPoint offset = rootPixel - screen.geometry.topLeft();
    return offset.x() >= 0 && offset.y() >= 0 && offset.x() < (screen.geometry.width() + 0.5) * screen.devicePixelRatio
        && offset.y() < (screen.geometry.height() + 0.5) * screen.devicePixelRatio;
}

} // namespace

QPoint QtGlobalPosition(QPoint rootPixel, std::span<const ScaledScreen> screens)
{
    if (screens.empty())
        return rootPixel;
    // Where that half pixel lets a screen reach over the first pixels of its neighbour, the
    // neighbour, whose corner is nearer, shows them.
    const ScaledScreen* showing = nullptr;
    for (const ScaledScreen& screen : screens) {
        if (mayShow(screen, rootPixel)
            && (showing == nullptr
                || (rootPixel - screen.geometry.topLeft()).manhattanLength()
                    < (rootPixel - showing->geometry.topLeft()).manhattanLength()))
            showing = &screen;
    }
    const ScaledScreen& screen = showing != nullptr ? *showing : screens.front();
    const QPoint corner = screen.geometry.topLeft();
    // QPoint * qreal rounds as Qt does when it maps the pointer itself.
    return (rootPixel - corner) * (1 / screen.devicePixelRatio) + corner;
}

} // namespace glowerbox
