#include "eyesicon.h"

QIcon EyesIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/eyes/icon-eyes-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/eyes/icon-eyes-16.png"), QSize(16, 16));
    return icon;
}
