#include "barcommands.h"
#include "displaycheck.h"
#include "frmabout.h"
#include "frmquote.h"
#include "helpviewer.h"
#include "placement.h"
#include "quotebuildsettings.h"
#include "quoteicon.h"
#include "startprocedure.h"
#include "systemservices.h"
#include "x11runningcopyactivator.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace aphorel;
    if (CheckDisplay() == DisplayReachability::Unreachable) {
        std::fputs("aphorel: no X11 display to show the window on (DISPLAY is not set or does not answer)\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("aphorel"));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(BuildSettings::DesktopId));
    QApplication::setWindowIcon(QuoteIcon());

    SystemServices system(QStringLiteral("aphorel"));
    // A second start also brings the running copy's window back where a monitor shows it.
    X11RunningCopyActivator runningCopy(placeBackInSight);
    StartProcedure start(system.services(), runningCopy);
    const std::unique_ptr<frmQuote> window = start.run();
    if (!window)
        return 0;
    const PlatformServices services = system.services();
    auto* commands = new BarCommands(*window, services); // owned by the window
    frmQuote* mainWindow = window.get();
    commands->setShowAbout([services, mainWindow] { frmAbout::ShowModal(services, mainWindow); });
    commands->setShowHelp([services, mainWindow] {
        HelpViewer::showKeyword(mainWindow, services.messageBoxes, QStringLiteral("Aphorel.hlp"),
                                QStringLiteral("Contents"));
    });
    return QApplication::exec();
}
