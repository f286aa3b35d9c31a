/*
 * Makes the real desktop opener and message box on the stack and runs the sheet modally, returning
 * once it closes.
 */
#include "openinfosheet.h"

#include "infosheet.h"
#include "plainmessagebox.h"
#include "systemdesktopopener.h"

namespace glowerbox {

void OpenInfoSheet(QWidget* owner, std::function<void()> fullRedraw)
{
    SystemDesktopOpener opener;
    PlainMessageBox messageBox;
    // SheetServices only holds references, so the opener and box are declared before the sheet and
    // so outlive it.
    InfoSheet sheet(owner, SheetServices { std::move(fullRedraw), opener, messageBox });
    sheet.exec();
}

} // namespace glowerbox
