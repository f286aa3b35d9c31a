#pragma once

#include <QImage>

namespace glowerbox {

// The three ways a block reaches its destination, by their classic names.
enum class RasterOp {
    SourceCopy, // destination = source
    SourceAnd, // destination = source AND destination, bit by bit
    SourcePaint, // destination = source OR destination, bit by bit
};

// Combines the width x height block at (sourceX, sourceY) of `source` into `destination` at
// (destinationX, destinationY). Both images are Format_RGB32. Whatever falls outside either
// image is dropped, so an eyeball shifted past the strip's edge is simply cut off, and a null
// image copies nothing. Allocates nothing.
void Blit(QImage& destination, int destinationX, int destinationY, const QImage& source, int sourceX, int sourceY,
          int width, int height, RasterOp op);

} // namespace glowerbox
