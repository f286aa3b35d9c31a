#pragma once

#include <QImage>

namespace glowerbox {

// The picture enlarged by a whole factor, every pixel repeated factor x factor times, so the
// larger desktop icons keep the hand-placed pixels and colours of the drawn ones.
QImage repeatPixels(const QImage& source, int factor);

} // namespace glowerbox
