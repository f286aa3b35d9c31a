#include "commandlineoptions.h"
#include "eyesbuildsettings.h"
#include "eyeswindow.h"
#include "openinfosheet.h"
#include "resourceeyeimages.h"
#include "scopedenvironment.h"
#include "x11platform.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

namespace {

// Under a file-size limit (ulimit -f) a write past it would end the program by SIGXFSZ; with
// the signal caught the write fails with EFBIG instead, which is handled as on a full disk.
// Caught rather than ignored, since an ignored signal stays ignored in the programs started
// from here (the desktop's opener and what it opens).
void PassOverFileSizeSignal()
{
    struct sigaction action { };
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace glowerbox;
    PassOverFileSizeSignal();
    const CommandLineOptions options(argc, argv);
    if (options.request() != CommandLineOptions::Request::Run)
        return options.report();
    ScopedEnvironment qtPlatform;
    if (SelectX11Platform(options.displayName(), qtPlatform) == DisplayAvailability::None) {
        std::fputs("glowerbox: no X11 display to show the eyes on (DISPLAY is not set or does not answer)\n", stderr);
        return 1;
    }
    // Should Qt load GTK's theme, GTK's accessibility bridge stays out: it would add a second,
    // empty "glowerbox" to the accessibility bus, which a screen reader may take for this one.
    qtPlatform.set("NO_AT_BRIDGE", "1");
    QApplication application(argc, argv);
    // Read while the application object was made (shared memory when it connected).
    qtPlatform.restore();
    WidenX11SendBuffer();
    QGuiApplication::setDesktopFileName(QString::fromLatin1(BuildSettings::DesktopId));

    EyesWindow window(ResourceEyeImages());
    QObject::connect(&window, &EyesWindow::aboutRequested, &window,
                     [&window] { OpenInfoSheet(&window, [&window] { window.EyesTick(true); }); });
    window.show();
    window.EyesTick(true);
    return application.exec();
}
