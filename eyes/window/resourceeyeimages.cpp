/*
 * Loads the five eye and monster pictures from Qt resources into one EyeImageSources; a resource
 * that fails to read leaves a null image in its field.
 */
#include "resourceeyeimages.h"

#include "pngresource.h"

namespace glowerbox {

EyeImageSources ResourceEyeImages()
{
    return {
        .masks = readPngResource(QStringLiteral(":/eyes/masks.png")),
        .surrounds = readPngResource(QStringLiteral(":/eyes/surrounds.png")),
        .eyeball = readPngResource(QStringLiteral(":/eyes/eyeball.png")),
        .closedEye = readPngResource(QStringLiteral(":/eyes/closed.png")),
        .monster = readPngResource(QStringLiteral(":/eyes/monster.png")),
    };
}

} // namespace glowerbox
