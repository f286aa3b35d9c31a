/*
 * Shows modal Qt message boxes with one OK button, an icon chosen from the style and the text's
 * carriage returns turned into line feeds.
 */
#include "qtmessageboxes.h"

#include <QMessageBox>

namespace aphorel {

QtMessageBoxes::QtMessageBoxes(QWidget* parent)
    : m_parent(parent)
{
}

QString QtMessageBoxes::displayText(const QString& text)
{
    QString display = text;
    // The pairs are replaced first, so "a\r\nb" becomes "a\nb" rather than "a\n\nb".
    display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    display.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return display;
}

void QtMessageBoxes::show(const QString& text, MessageBoxStyle style, const QString& title)
{
    // A style value outside both cases leaves the box without an icon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (style) {
    case MessageBoxStyle::Stop:
        icon = QMessageBox::Critical;
        break;
    case MessageBoxStyle::Information:
        icon = QMessageBox::Information;
        break;
    }
    QMessageBox box(icon, title, displayText(text), QMessageBox::Ok, m_parent);
    // Plain text makes markup-like characters show as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace aphorel
