/*
 * Presents the date caption as a check box whose name is read from the caption on every query, so
 * it follows the shown text, and whose checked state follows the window's random selection.
 */
#include "datecaptionaccessible.h"

#include "frmquote.h"

#include <QLabel>

namespace aphorel {

DateCaptionAccessible::DateCaptionAccessible(QWidget* caption, frmQuote* window)
    : QAccessibleWidget(caption, QAccessible::CheckBox)
    , m_window(window)
{
}

QString DateCaptionAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return m_window->TheDate()->text();
    case QAccessible::Description:
        return QStringLiteral("Random quotes");
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State DateCaptionAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    // Asked of the window each time, never kept, so a mode changed by a click is seen at once.
    state.checked = m_window->selection().isRandom();
    return state;
}

QStringList DateCaptionAccessible::actionNames() const
{
    return { toggleAction() };
}

void DateCaptionAccessible::doAction(const QString& actionName)
{
    // Toggling goes through the window; any other action name is ignored.
    if (actionName == toggleAction())
        m_window->toggleRandomMode();
}

QStringList DateCaptionAccessible::keyBindingsForAction(const QString& /*actionName*/) const
{
    return {};
}

} // namespace aphorel
