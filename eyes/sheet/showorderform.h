#pragma once

class QWidget;

namespace glowerbox {

struct SheetServices;

// The Personalize page's "&View Order Form!": writes "order.txt" into the current directory
// when no entry of that name is there, then has the desktop open it, if it is the form just
// written or a regular file of the user's. When the form cannot be written, or the entry there
// is anything else (another user's file, a link, a folder, a FIFO, a device), the page shows the
// error box and nothing is opened.
void ShowOrderForm(QWidget* page, const SheetServices& services);

} // namespace glowerbox
