/*
 * Enlarges an image by a whole factor, copying each source pixel into a factor-by-factor block
 * byte by byte on each scan line, and keeps the source's format and colour table.
 */
#include "pixelrepeat.h"

#include <cassert>
#include <cstring>

namespace aphorel {

QImage repeatPixels(const QImage& source, int factor)
{
    assert(factor >= 1);
    assert(source.depth() % 8 == 0);
    QImage result(source.width() * factor, source.height() * factor, source.format());
    result.setColorTable(source.colorTable());
    const int bytesPerPixel = source.depth() / 8;
    for (int y = 0; y < result.height(); ++y) {
        const uchar* from = source.constScanLine(y / factor);
        uchar* to = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x)
            std::memcpy(to + x * bytesPerPixel, from + (x / factor) * bytesPerPixel,
                        static_cast<size_t>(bytesPerPixel));
    }
    return result;
}

} // namespace aphorel
