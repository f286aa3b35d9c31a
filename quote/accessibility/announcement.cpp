#include "announcement.h"

#include <QCoreApplication>
#include <QRect>

namespace aphorel {

void Announcement::say(const QString& text)
{
    m_text = text;
    // Renamed first: screen readers keep the name they read last until told it changed.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

bool Announcement::isValid() const
{
    return true;
}

QObject* Announcement::object() const
{
    return nullptr;
}

QWindow* Announcement::window() const
{
    return nullptr;
}

QAccessibleInterface* Announcement::parent() const
{
    return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
}

QAccessibleInterface* Announcement::child(int /*index*/) const
{
    return nullptr;
}

QAccessibleInterface* Announcement::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

int Announcement::childCount() const
{
    return 0;
}

int Announcement::indexOfChild(const QAccessibleInterface* /*child*/) const
{
    return -1;
}

QString Announcement::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? m_text : QString();
}

void Announcement::setText(QAccessible::Text /*t*/, const QString& /*text*/)
{
}

QRect Announcement::rect() const
{
    return {};
}

QAccessible::Role Announcement::role() const
{
    return QAccessible::Notification;
}

QAccessible::State Announcement::state() const
{
    // Shown once it has something to say; it has no place on the screen.
    QAccessible::State state;
    state.invisible = m_text.isEmpty();
    return state;
}

} // namespace aphorel
