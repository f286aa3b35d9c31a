// Writes a picture of each page of the information sheet into the folder given as argument.
#include "infosheet.h"
#include "plainmessagebox.h"
#include "systemdesktopopener.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    using namespace glowerbox;
    QApplication application(argc, argv);
    // Without an argument, the pictures go to the current directory.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    SystemDesktopOpener opener;
    PlainMessageBox messageBox;
    InfoSheet sheet(nullptr, SheetServices { {}, opener, messageBox });
    sheet.show();
    for (int index = 0; index < sheet.tabs()->count(); ++index) {
        sheet.tabs()->setCurrentIndex(index);
        // Lets the newly chosen page lay out and paint before grab(), so the picture shows it and
        // not the previous page.
        QApplication::processEvents();
        // Numbered from 1: the first tab becomes sheet-page-1.png.
        const QString name = QStringLiteral("sheet-page-%1.png").arg(index + 1);
        // A failed save ends at once with status 1, keeping the pages already written.
        if (!sheet.grab().save(folder.filePath(name)))
            return 1;
    }
    return 0;
}
