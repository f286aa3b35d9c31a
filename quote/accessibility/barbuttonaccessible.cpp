#include "barbuttonaccessible.h"

#include "barbutton.h"
#include "frmquote.h"
#include "runfromeventloop.h"

namespace aphorel {

BarButtonAccessible::BarButtonAccessible(BarButton* button, frmQuote* window)
    : QAccessibleWidget(button, QAccessible::Button)
    , m_window(window)
{
}

int BarButtonAccessible::childCount() const
{
    return 0;
}

QAccessibleInterface* BarButtonAccessible::child(int /*index*/) const
{
    return nullptr;
}

int BarButtonAccessible::indexOfChild(const QAccessibleInterface* /*child*/) const
{
    return -1;
}

QAccessibleInterface* BarButtonAccessible::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QStringList BarButtonAccessible::actionNames() const
{
    return { pressAction() };
}

void BarButtonAccessible::doAction(const QString& actionName)
{
    if (actionName != pressAction())
        return;
    int index = 0;
    while (index < frmQuote::BarButtonCount && m_window->pic(index) != widget())
        ++index;
    if (index == frmQuote::BarButtonCount)
        return;
    // Run from the event loop, as Qt's own buttons do: About and Help open windows of their own,
    // and the assistive technology waiting for the answer to its press must not wait for them.
    RunFromEventLoop(m_window, [window = m_window, index] { window->pressBarButton(index); });
}

QStringList BarButtonAccessible::keyBindingsForAction(const QString& /*actionName*/) const
{
    return {};
}

} // namespace aphorel
