/*
 * Reads a PNG resource, format detection off; failure yields a null image.
 */
#include "pngresource.h"

#include <QImageReader>

namespace glowerbox {

QImage readPngResource(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace glowerbox
