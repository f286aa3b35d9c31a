/*
 * Shows each message in a blocking QMessageBox with no icon and a single OK button.
 */
#include "plainmessagebox.h"

#include <QMessageBox>

namespace glowerbox {

void PlainMessageBox::showMessage(QWidget* owner, const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

} // namespace glowerbox
