#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

class QPainter;

namespace glowerbox {

// The window's pixels beyond the monster's outline, made fully transparent after the picture
// is painted. The window's X shape hides them on a server without a compositor; a compositor
// that draws a window whole whatever its shape (weston does so with XWayland's windows) shows
// the window's own pixels instead, and would show the black around the monster, or the scroll
// below a head-only outline, were they not transparent.
class TransparentOutside {
public:
    // The outline, as a region of the window picture, beyond which to clear from now on.
    void setOutline(const QRegion& inside);

    // Clears what of `area` lies beyond the outline; painting in the window's pixel format, it
    // allocates nothing, so a tick's repaint stays free of allocations.
    void clear(QPainter& painter, const QRect& area) const;

private:
    std::vector<QRect> m_outside; // the picture's rectangle less the outline
};

} // namespace glowerbox
