#include "shading.h"

#include "pixelcanvas.h"
#include "pixelmask.h"

#include <algorithm>

namespace {
int distanceToward(const PixelMask& area, int x, int y, int dx, int dy, int limit)
{
    const int diagonal = area.depth(x, y, dx, dy, limit);
    const int across = area.depth(x, y, dx, 0, limit);
    const int along = area.depth(x, y, 0, dy, limit);
    return std::min({diagonal, across, along});
}
}

void paintSurface(PixelCanvas& canvas, const PixelMask& area, const SurfaceTones& tones)
{
    const int limit = std::max(tones.lightWidth, tones.shadeWidth) + 2;
    canvas.paint(area, [&](int x, int y) -> std::optional<Ink> {
        if (area.isEdge(x, y))
            return tones.outline;
        // Distance counts the outline pixel, so 1 is the pixel just inside it.
        const int toLight = distanceToward(area, x, y, -1, -1, limit);
        const int toShade = distanceToward(area, x, y, 1, 1, limit);
        if (toShade <= tones.shadeWidth && toShade <= toLight) {
            if (!tones.ditherShade)
                return tones.shade;
            if (toShade <= (tones.shadeWidth + 1) / 2)
                return tones.shade;
            return (x + y) % 2 == 0 ? tones.shade : tones.base;
        }
        if (toLight <= tones.lightWidth)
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
