#include "accessiblefactory.h"
#include "barcommandrunner.h"
#include "commandlineoptions.h"
#include "displaycheck.h"
#include "frmabout.h"
#include "frmquote.h"
#include "gtkbridgeblocker.h"
#include "helpviewer.h"
#include "placement.h"
#include "quotebuildsettings.h"
#include "quoteicon.h"
#include "startprocedure.h"
#include "systemservices.h"
#include "userfolders.h"
#include "x11runningcopyactivator.h"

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
    if (CheckDisplay(options.platformName(), options.displayName()) == DisplayReachability::Unreachable) {
        std::fputs("aphorel: no X11 display to show the window on (DISPLAY is not set or does not answer)\n", stderr);
        return 1;
    }
    GtkBridgeBlocker gtkBridge;
    QApplication application(argc, argv);
    gtkBridge.release();
    QApplication::setApplicationName(QStringLiteral("aphorel"));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(BuildSettings::DesktopId));
    QApplication::setWindowIcon(QuoteIcon());
    QAccessible::installFactory(AccessibleFactory);

    SystemServices system(QStringLiteral("aphorel"));
    // A second start also brings the running copy's window back where a monitor shows it.
    X11RunningCopyActivator runningCopy(keepOnMonitors);
    StartProcedure start(system.services(), runningCopy);
    const std::unique_ptr<frmQuote> window = start.run();
    if (!window)
        return 0;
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
