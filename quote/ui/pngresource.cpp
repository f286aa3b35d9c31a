#include "pngresource.h"

#include <QImageReader>

QImage readPngResource(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
