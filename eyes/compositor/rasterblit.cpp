/*
 * Clips a block to both images' bounds and then combines it row by row, working directly on the
 * 32-bit pixel words with the chosen operation.
 */
#include "rasterblit.h"

#include <algorithm>
#include <cstring>

namespace glowerbox {

void Blit(QImage& destination, int destinationX, int destinationY, const QImage& source, int sourceX, int sourceY,
          int width, int height, RasterOp op)
{
    // Clip the block against the source's and the destination's left and top edges...
    const int skipX = std::max({ 0, -sourceX, -destinationX });
    // E.g. sourceX -3 and destinationX 5 give skipX 3, so the copy starts at source column 0 and
    // destination column 8, three columns narrower.
    const int skipY = std::max({ 0, -sourceY, -destinationY });
    sourceX += skipX;
    destinationX += skipX;
    sourceY += skipY;
    destinationY += skipY;
    width -= skipX;
    height -= skipY;
    // ...and against their right and bottom edges.
    width = std::min({ width, source.width() - sourceX, destination.width() - destinationX });
    height = std::min({ height, source.height() - sourceY, destination.height() - destinationY });
    // This also covers null images, whose width and height are 0, and blocks lying wholly outside
    // either image.
    if (width <= 0 || height <= 0)
        return;

    // Q_ASSERT checks only in debug builds; the casts below read each pixel as one 32-bit word,
    // which holds only for this format.
    Q_ASSERT(source.format() == QImage::Format_RGB32);
    Q_ASSERT(destination.format() == QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        const auto* from = reinterpret_cast<const quint32*>(source.constScanLine(sourceY + row)) + sourceX;
        auto* to = reinterpret_cast<quint32*>(destination.scanLine(destinationY + row)) + destinationX;
        switch (op) {
        case RasterOp::SourceCopy:
            // Width is positive here, so the byte count cannot go negative.
            std::memcpy(to, from, static_cast<size_t>(width) * sizeof(quint32));
            break;
        case RasterOp::SourceAnd:
            for (int column = 0; column < width; ++column)
                to[column] &= from[column];
            break;
        case RasterOp::SourcePaint:
            for (int column = 0; column < width; ++column)
                to[column] |= from[column];
            break;
        }
    }
}

} // namespace glowerbox
