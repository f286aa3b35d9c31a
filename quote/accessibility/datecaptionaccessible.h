#pragma once

#include <QAccessibleWidget>

namespace aphorel {

class frmQuote;

// The date caption as assistive technologies meet it: a check box named by the caption as
// shown ("Quote for March 14", "Random Quotes"), checked while random mode is on, whose Toggle
// action switches the mode as a click on the caption does. What checking it means, "Random
// quotes", is its description.
class DateCaptionAccessible : public QAccessibleWidget {
public:
    DateCaptionAccessible(QWidget* caption, frmQuote* window);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    frmQuote* m_window;
};

} // namespace aphorel
