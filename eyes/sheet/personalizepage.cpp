/*
 * Builds the Personalize page from its template and connects its order-form button to
 * ShowOrderForm.
 */
#include "personalizepage.h"

#include "showorderform.h"

#include <QPushButton>

namespace glowerbox {

PersonalizePage::PersonalizePage(const SheetServices& services, QWidget* parent)
    : TextPage(SheetTemplate::Personalize, ControlId::PersonalizeText, 4, 3, parent)
{
    auto* button = qobject_cast<QPushButton*>(control(ControlId::ViewOrderForm));
    Q_ASSERT(button);
    // services is captured by reference, so the SheetServices passed in must outlive the page.
    connect(button, &QPushButton::clicked, this, [this, &services] { ShowOrderForm(this, services); });
}

} // namespace glowerbox
