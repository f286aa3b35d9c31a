#include "shading.h"

#include "pixelcanvas.h"
#include "pixelmask.h"

#include <algorithm>

namespace glowerbox {

namespace {
int distanceToward(const PixelMask& area, int x, int y, int dx, int dy, int limit)
{
    const int diagonal = area.depth(x, y, dx, dy, limit);
    const int across = area.depth(x, y, dx, 0, limit);
    const int along = area.depth(x, y, 0, dy, limit);
    return std::min({ diagonal, across, along });
}

// An edge pixel beside some inner pixel. Slivers one or two pixels thin have none and keep the
// surface's own colour, so they read as thin spikes rather than as stray dark specks.
bool isOutline(const PixelMask& area, int x, int y)
{
    if (!area.isEdge(x, y))
        return false;
    auto inner = [&](int ix, int iy) { return area.contains(ix, iy) && !area.isEdge(ix, iy); };
    return inner(x - 1, y) || inner(x + 1, y) || inner(x, y - 1) || inner(x, y + 1);
}
} // namespace

void paintSurface(PixelCanvas& canvas, const PixelMask& area, const SurfaceTones& tones)
{
    const int limit = std::max(tones.lightWidth + tones.ditherLightWidth, tones.shadeWidth) + 2;
    canvas.paint(area, [&](int x, int y) -> std::optional<Ink> {
        if (isOutline(area, x, y))
            return tones.outline;
        // Distance counts the outline pixel, so 1 is the pixel just inside it.
        const int toLight = distanceToward(area, x, y, -1, -1, limit);
        const int toShade = distanceToward(area, x, y, 1, 1, limit);
        if (toShade <= tones.shadeWidth && toShade <= toLight) {
            if (!tones.ditherShade)
                return tones.shade;
            return (x + y) % 2 == 0 ? tones.shade : tones.base;
        }
        if (toLight <= tones.lightWidth)
            return tones.light;
        if (toLight <= tones.lightWidth + tones.ditherLightWidth && (x + y) % 2 == 0)
            return tones.light;
        return tones.base;
    });
}

void paintChecker(PixelCanvas& canvas, const PixelMask& area, Ink ink)
{
    canvas.paint(area, [ink](int x, int y) -> std::optional<Ink> {
        if ((x + y) % 2 == 0)
            return ink;
        return std::nullopt;
    });
}

} // namespace glowerbox
