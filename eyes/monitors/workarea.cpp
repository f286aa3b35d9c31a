/*
 * Turns a strut into screen-coordinate rectangles, one for each edge it claims, and then trims a
 * monitor by every claim that reaches into it. Claims are measured from the whole screen's edges,
 * so WorkArea decides for itself which claims concern the given monitor.
 */
#include "workarea.h"

#include <algorithm>

namespace glowerbox {

QList<EdgeClaim> ClaimsOf(const Strut& strut, QSize screen)
{
    // EWMH gives the stretches as first and last pixel; a reversed one claims nothing.
    auto along = [](int first, int last) { return last >= first ? last - first + 1 : 0; };
    QList<EdgeClaim> claims;
    auto claim = [&](ScreenEdge edge, const QRect& area) {
        if (!area.isEmpty())
            claims.append({ edge, area });
    };
    // A left claim starts at screen x 0 and is strut.left wide, whatever monitor it lies on.
    claim(ScreenEdge::Left, QRect(0, strut.leftStartY, strut.left, along(strut.leftStartY, strut.leftEndY)));
    // Right and bottom claims are placed back from the screen's far edges, so they need the
    // screen's size.
    claim(
        ScreenEdge::Right,
        QRect(screen.width() - strut.right, strut.rightStartY, strut.right, along(strut.rightStartY, strut.rightEndY)));
    claim(ScreenEdge::Top, QRect(strut.topStartX, 0, along(strut.topStartX, strut.topEndX), strut.top));
    claim(ScreenEdge::Bottom,
          QRect(strut.bottomStartX, screen.height() - strut.bottom, along(strut.bottomStartX, strut.bottomEndX),
                strut.bottom));
    return claims;
}

QRect WorkArea(const QRect& monitor, const QList<EdgeClaim>& claims)
{
    QRect area = monitor;
    for (const EdgeClaim& claim : claims) {
        const QRect& kept = claim.area;
        // Claims on other monitors leave this one alone.
        if (!kept.intersects(monitor))
            continue;
        switch (claim.edge) {
        case ScreenEdge::Left:
            // A left claim that reaches the monitor's right edge covers it wholly and is meant for
            // a monitor further right.
            if (kept.right() < monitor.right())
                area.setLeft(std::max(area.left(), kept.right() + 1));
            break;
        case ScreenEdge::Right:
            if (kept.left() > monitor.left())
                area.setRight(std::min(area.right(), kept.left() - 1));
            break;
        case ScreenEdge::Top:
            if (kept.bottom() < monitor.bottom())
                area.setTop(std::max(area.top(), kept.bottom() + 1));
            break;
        case ScreenEdge::Bottom:
            if (kept.top() > monitor.top())
                area.setBottom(std::min(area.bottom(), kept.top() - 1));
            break;
        }
    }
    // Trimming can cross the sides over; an empty result falls back to the untouched monitor.
    return area.isEmpty() ? monitor : area;
}

} // namespace glowerbox
