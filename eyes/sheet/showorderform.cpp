/*
 * Writes the order form into the current directory when absent, then asks the desktop opener to
 * open it or else shows the error box.
 */
#include "showorderform.h"

#include "fileurl.h"
#include "orderform.h"
#include "orderformfile.h"
#include "orderformtoopen.h"
#include "sheetservices.h"

namespace glowerbox {

void ShowOrderForm(QWidget* page, const SheetServices& services)
{
    // A relative name, so the file is placed in the process's working directory.
    const QString name = QStringLiteral("order.txt");
    const OrderFormWrite write = WriteOrderFormIfAbsent(name, BuildOrderForm());
    std::optional<QByteArray> path;
    // Only Written and AlreadyPresent can produce a path to open; both failure results leave path
    // empty and lead to the error box.
    switch (write.result) {
    case OrderFormFileResult::Written:
    case OrderFormFileResult::AlreadyPresent:
        path = OrderFormToOpen(name, write.written);
        break;
    case OrderFormFileResult::CreateFailed:
    case OrderFormFileResult::WriteFailed:
        break;
    }
    if (!path) {
        services.messageBox.showMessage(page, QStringLiteral("Error !!! Could not display the Order Form !!!"),
                                        QStringLiteral("Glowerkin '95"));
        return;
    }
    // The opener receives a file URL for the chosen path; whether it succeeds is not checked.
    services.opener.openUrl(FileUrlOf(*path));
}

} // namespace glowerbox
