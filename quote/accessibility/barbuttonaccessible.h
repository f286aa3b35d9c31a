#pragma once

#include <QAccessibleWidget>

namespace aphorel {

class BarButton;
class frmQuote;

// A bar button as a screen reader, voice control or a switch meets it: a push button with the
// button's name and hint and a Press action that runs the button's command, as a mouse release
// on it does. The caption and the hover frame inside are its drawing, not objects of their own,
// so each command is met once. Not focusable: the bar has no keyboard access.
class BarButtonAccessible : public QAccessibleWidget {
public:
    BarButtonAccessible(BarButton* button, frmQuote* window);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    frmQuote* m_window;
};

} // namespace aphorel
