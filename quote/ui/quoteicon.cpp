/*
 * Builds the viewer's icon from two resource pictures, one for each drawn size; QIcon picks
 * between them by the size asked for.
 */
#include "quoteicon.h"

#include "pngresource.h"

#include <QPixmap>

namespace aphorel {

QIcon QuoteIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(readPngResource(QStringLiteral(":/quote/aphorel-16.png"))));
    icon.addPixmap(QPixmap::fromImage(readPngResource(QStringLiteral(":/quote/aphorel-32.png"))));
    return icon;
}

} // namespace aphorel
