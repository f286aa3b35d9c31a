/*
 * Swallows non-left releases over an item so they choose nothing; every other release goes to
 * QMenu.
 */
#include "leftbuttonmenu.h"

#include <QMouseEvent>

namespace glowerbox {

void LeftButtonMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && actionAt(event->position().toPoint()) != nullptr) {
        event->accept();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

} // namespace glowerbox
