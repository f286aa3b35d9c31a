#pragma once

class QWidget;

namespace glowerbox {

struct SheetServices;

// The Personalize page's "&View Order Form!": writes "order.txt" into the current directory
// when no entry of that name is there, then has the desktop open it. When the form cannot be
// written, the page shows the error box and nothing is opened.
void ShowOrderForm(QWidget* page, const SheetServices& services);

} // namespace glowerbox
