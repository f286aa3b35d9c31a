/*
 * Gives each quote label of frmQuote an interface that reads as read-only static text named by
 * what it shows, and ties the three labels together. The quotation points to the topic and author
 * labels under Label, and the topic or author points to the quotation under Labelled. The labels
 * are fetched from the window on every call to relations.
 */
#include "quotelabelaccessible.h"

#include "frmquote.h"

#include <QLabel>

namespace aphorel {

namespace {

// Index of the quotation in frmQuote::Label1; 0 and 2 are the labels that name it.
constexpr int Quotation = 1;

} // namespace

QuoteLabelAccessible::QuoteLabelAccessible(QLabel* label, int index, const frmQuote* window)
    : QAccessibleWidget(label, QAccessible::StaticText)
    , m_index(index)
    , m_window(window)
{
}

QString QuoteLabelAccessible::text(QAccessible::Text t) const
{
    // The shown text is the name even where an accessible name is set.
    if (t == QAccessible::Name)
        return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State QuoteLabelAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
QuoteLabelAccessible::relations(QAccessible::Relation match) const
{
    // Each pair names another object and what it is to this one.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related;
    if (m_index == Quotation) {
        if (match & QAccessible::Label) {
            for (int labelling : { 0, 2 })
                related.append(
                    { QAccessible::queryAccessibleInterface(m_window->Label1(labelling)), QAccessible::Label });
        }
    } else if (match & QAccessible::Labelled) {
        related.append({ QAccessible::queryAccessibleInterface(m_window->Label1(Quotation)), QAccessible::Labelled });
    }
    return related;
}

} // namespace aphorel
