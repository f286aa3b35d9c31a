#include "resourceeyeimages.h"

EyeImageSources ResourceEyeImages()
{
    return {
        .masks = QImage(QStringLiteral(":/eyes/masks.png")),
        .surrounds = QImage(QStringLiteral(":/eyes/surrounds.png")),
        .eyeball = QImage(QStringLiteral(":/eyes/eyeball.png")),
        .closedEye = QImage(QStringLiteral(":/eyes/closed.png")),
        .monster = QImage(QStringLiteral(":/eyes/monster.png")),
    };
}
