#include "showorderform.h"

#include "fileurl.h"
#include "orderform.h"
#include "orderformfile.h"
#include "sheetservices.h"

#include <QFile>
#include <QUrl>

namespace glowerbox {

void ShowOrderForm(QWidget* page, const SheetServices& services)
{
    const QString name = QStringLiteral("order.txt");
    switch (WriteOrderFormIfAbsent(name, BuildOrderForm())) {
    case OrderFormFileResult::Written:
    case OrderFormFileResult::AlreadyPresent:
        break;
    case OrderFormFileResult::CreateFailed:
    case OrderFormFileResult::WriteFailed:
        services.messageBox.showMessage(page, QStringLiteral("Error !!! Could not display the Order Form !!!"),
                                        QStringLiteral("Glowerkin '95"));
        return;
    }
    // The folder as the file system names it: Qt's own idea of it is lost beyond PATH_MAX and
    // turns a name that is not UTF-8 into one that names nothing.
    const std::optional<QByteArray> folder = CurrentFolder();
    if (!folder)
        return;
    const QByteArray separator = folder->endsWith('/') ? QByteArray() : QByteArray("/");
    services.opener.openUrl(FileUrlOf(*folder + separator + QFile::encodeName(name)));
}

} // namespace glowerbox
