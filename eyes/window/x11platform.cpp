#include "x11platform.h"

#include <QByteArray>
#include <QtGlobal>

DisplayAvailability SelectX11Platform()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return DisplayAvailability::None;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    return DisplayAvailability::X11;
}
