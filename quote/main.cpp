#include "buildsettings.h"
#include "frmquote.h"
#include "startprocedure.h"
#include "systemservices.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("aphorel"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(BuildSettings::Product));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(BuildSettings::DesktopId));
    QIcon icon;
    icon.addFile(QStringLiteral(":/quote/aphorel-16.png"));
    icon.addFile(QStringLiteral(":/quote/aphorel-32.png"));
    QApplication::setWindowIcon(icon);

    SystemServices system(QStringLiteral("aphorel"));
    StartProcedure start(system.services());
    const std::unique_ptr<frmQuote> window = start.run();
    if (!window)
        return 0;
    return QApplication::exec();
}
