#include "linkaccessible.h"

#include "runfromeventloop.h"

#include <QLabel>

namespace aphorel {

LinkAccessible::LinkAccessible(QLabel* link, std::function<void()> open)
    : QAccessibleWidget(link, QAccessible::Link)
    , m_open(std::move(open))
{
}

QString LinkAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
}

QStringList LinkAccessible::actionNames() const
{
    return { pressAction() };
}

void LinkAccessible::doAction(const QString& actionName)
{
    // From the event loop, so the assistive technology has its answer before the desktop is
    // asked to open the address.
    if (actionName == pressAction())
        RunFromEventLoop(widget(), m_open);
}

QStringList LinkAccessible::keyBindingsForAction(const QString& /*actionName*/) const
{
    return {};
}

} // namespace aphorel
