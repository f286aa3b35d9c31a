/*
 * Builds the window icon from two embedded PNGs; Qt picks the pixmap closest to each requested
 * size.
 */
#include "eyesicon.h"

#include "pngresource.h"

#include <QPixmap>

namespace glowerbox {

QIcon EyesIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(readPngResource(QStringLiteral(":/eyes/icon-eyes-32.png"))));
    icon.addPixmap(QPixmap::fromImage(readPngResource(QStringLiteral(":/eyes/icon-eyes-16.png"))));
    return icon;
}

} // namespace glowerbox
