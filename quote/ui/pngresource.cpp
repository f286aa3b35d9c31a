/*
 * Reads a resource picture as PNG only, with format guessing turned off.
 */
#include "pngresource.h"

#include <QImageReader>

namespace aphorel {

QImage readPngResource(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace aphorel
