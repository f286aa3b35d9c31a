#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace aphorel {

class frmQuote;

// A quote label as screen readers meet it: static text reading as shown, with the quotation
// labelled by its topic and its author. Related so, the three are part of the quotation rather
// than stray labels of the window, which Orca would read out in place of the window's
// description, and only those of three words or more, leaving a short topic or author unheard.
class QuoteLabelAccessible : public QAccessibleWidget {
public:
    // index as in frmQuote::Label1: 0 topic, 1 quotation, 2 author.
    QuoteLabelAccessible(QLabel* label, int index, const frmQuote* window);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

private:
    int m_index;
    const frmQuote* m_window;
};

} // namespace aphorel
