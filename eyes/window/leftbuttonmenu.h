#pragma once

#include <QMenu>

namespace glowerbox {

// A popup menu whose items are chosen with the left button only. QMenu chooses the item
// under the release of any button, so a right press that opens the menu, a drag to an item
// and the right release would choose it; here that release does nothing and the menu stays
// open. Releases elsewhere and the keyboard work as in any menu.
class LeftButtonMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace glowerbox
