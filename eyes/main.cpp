#include "eyesbuildsettings.h"
#include "eyeswindow.h"
#include "openinfosheet.h"
#include "resourceeyeimages.h"
#include "x11platform.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace glowerbox;
    if (SelectX11Platform() == DisplayAvailability::None) {
        std::fputs("glowerbox: no X11 display to show the eyes on (DISPLAY is not set or does not answer)\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    WidenX11SendBuffer();
    QGuiApplication::setDesktopFileName(QString::fromLatin1(BuildSettings::DesktopId));

    EyesWindow window(ResourceEyeImages());
    QObject::connect(&window, &EyesWindow::aboutRequested, &window,
                     [&window] { OpenInfoSheet(&window, [&window] { window.EyesTick(true); }); });
    window.show();
    window.EyesTick(true);
    return application.exec();
}
