/*
 * Loads pictures under the ':/eyes/' resource prefix as 32-bit ARGB, and checks colours against
 * the 16-entry standard palette.
 */
#include "artimages.h"

#include <algorithm>

namespace glowerbox {

QImage loadArt(const QString& name)
{
    const QImage image(QStringLiteral(":/eyes/") + name);
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool isStandardColour(QRgb pixel)
{
    return std::find(StandardPalette.begin(), StandardPalette.end(), pixel) != StandardPalette.end();
}

} // namespace glowerbox
