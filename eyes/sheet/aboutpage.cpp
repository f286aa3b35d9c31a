#include "aboutpage.h"

#include "scrambledtext.h"
#include "sheettemplates.h"

#include <QMouseEvent>

namespace glowerbox {

namespace {
constexpr int RevealingPress = 5;
}

AboutPage::AboutPage(QWidget* parent)
    : TemplatePage(LoadDialogTemplate(SheetTemplate::About), parent)
{
    setControlText(ControlId::AboutNotice, QString::fromLatin1(Unscramble(AboutNoticeText.data()).c_str()));
}

void AboutPage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TemplatePage::mousePressEvent(event);
        return;
    }
    event->accept();
    ++m_pressCount;
    if (m_pressCount == RevealingPress)
        setControlText(ControlId::AboutClick, QString::fromLatin1(Unscramble(AboutClickText.data()).c_str()));
}

// The second press of a double-click arrives as a double-click alone; it is not a press.
// QWidget would pass it on to mousePressEvent().
void AboutPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace glowerbox
