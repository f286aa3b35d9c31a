#include "accessiblefactory.h"
#include "applicationadaptor.h"
#include "barcommandrunner.h"
#include "bringforward.h"
#include "commandlineoptions.h"
#include "displaycheck.h"
#include "endingsignals.h"
#include "frmabout.h"
#include "frmquote.h"
#include "helpviewer.h"
#include "placement.h"
#include "quotebuildsettings.h"
#include "quoteicon.h"
#include "scopedenvironment.h"
#include "startprocedure.h"
#include "systemservices.h"
#include "userfolders.h"

#include <QAccessible>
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
    using namespace aphorel;
    PassOverFileSizeSignal();
    ForgetRelativeXdgFolders();
    const CommandLineOptions options(argc, argv);
    if (options.request() != CommandLineOptions::Request::Run)
        return options.report();
    const DisplayChoice display = ChooseDisplay(options.platformName(), options.displayName(), options.pluginPath());
    if (display.platform.isEmpty()) {
        std::fputs(("aphorel: " + display.problem + '\n').toLocal8Bit().constData(), stderr);
        return 1;
    }
    // The choice is this process's alone: the programs the viewer starts get the environment it had.
    ScopedEnvironment qtPlatform;
    qtPlatform.set("QT_QPA_PLATFORM", display.platform);
    // Should Qt load GTK's theme, GTK's accessibility bridge stays out: it would add a second,
    // empty "aphorel" to the accessibility bus, which a screen reader may take for this one.
    qtPlatform.set("NO_AT_BRIDGE", "1");
    QApplication application(argc, argv);
    qtPlatform.restore();
    QApplication::setApplicationName(QStringLiteral("aphorel"));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(BuildSettings::DesktopId));
    QApplication::setWindowIcon(QuoteIcon());
    QAccessible::installFactory(AccessibleFactory);
    // Made before the window, so that they still hold while its end writes the setting.
    const EndingSignals endingSignals([] { QCoreApplication::exit(0); });

    // A second start also brings the running copy's window back where a monitor shows it.
    SystemServices system(QStringLiteral("aphorel"), QString::fromUtf8(BuildSettings::DesktopId), keepOnMonitors);
    StartProcedure start(system.services(), system.runningCopy());
    const std::unique_ptr<frmQuote> window = start.run();
    if (!window || endingSignals.hasArrived())
        return 0;
    system.sessionBus().setActivationHandler([&system, mainWindow = window.get()](const ActivationRequest& request) {
        BringForward(*mainWindow, request, system.x11Activator());
    });
    // The launcher's token for this start is spent on its window, not handed on to what the
    // viewer starts.
    if (const ActivationRequest launch = ActivationRequest::fromEnvironment(); !launch.activationToken.isEmpty()) {
        BringForward(*window, launch, system.x11Activator());
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }
    const PlatformServices services = system.services();
    auto* commands = new BarCommandRunner(*window, services); // owned by the window
    frmQuote* mainWindow = window.get();
    commands->setShowAbout([services, mainWindow] { frmAbout::ShowModal(services, mainWindow); });
    commands->setShowHelp([services, mainWindow] {
        HelpViewer::showKeyword(mainWindow, services.messageBoxes, QStringLiteral("Aphorel.hlp"),
                                QStringLiteral("Contents"));
    });
    return QApplication::exec();
}
