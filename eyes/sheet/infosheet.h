#pragma once

#include "sheetservices.h"

#include <QDialog>

#include <array>

class QTabWidget;

namespace glowerbox {

enum class SheetPage { About, Distribution, Personalize, Tumbrix };

// The four-page information sheet: tabs, OK and Cancel, no Apply. A page is made when its
// tab is first shown and keeps its state until the sheet closes. Cancelling (button, Escape
// or close box) asks for one full redraw of the eyes for every page made; OK for none.
class InfoSheet : public QDialog {
    Q_OBJECT

public:
    InfoSheet(QWidget* owner, SheetServices services);

    QTabWidget* tabs() const { return m_tabs; }
    // The page of a tab, or null when that tab has not been shown yet.
    QWidget* page(SheetPage which) const;
    int createdPageCount() const;

    static QString tabTitle(SheetPage which);

    void done(int result) override;

private:
    void createPage(int index);

    SheetServices m_services;
    QTabWidget* m_tabs;
    std::array<QWidget*, 4> m_holders {};
    std::array<QWidget*, 4> m_pages {};
};

} // namespace glowerbox
