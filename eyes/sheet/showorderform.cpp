#include "showorderform.h"

#include "orderform.h"
#include "orderformfile.h"
#include "sheetservices.h"

#include <QDir>
#include <QUrl>

void ShowOrderForm(QWidget* page, const SheetServices& services)
{
    const QString name = QStringLiteral("order.txt");
    switch (WriteOrderFormIfAbsent(name, BuildOrderForm())) {
    case OrderFormFileResult::Written:
    case OrderFormFileResult::AlreadyPresent:
        break;
    case OrderFormFileResult::CreateFailed:
    case OrderFormFileResult::WriteFailed:
        services.messageBox.showMessage(page,
                                        QStringLiteral("Error !!! Could not display the Order Form !!!"),
                                        QStringLiteral("Glowerkin '95"));
        return;
    }
    services.opener.openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(name)));
}
