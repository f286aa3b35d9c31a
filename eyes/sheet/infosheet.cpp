/*
 * Builds a tabbed property sheet of four pages with OK and Cancel. The constructor makes one
 * fixed-size holder widget per tab and creates only the first page; createPage builds a page into
 * its holder the first time its tab becomes current and never again. m_pages records which pages
 * exist, and done uses that count to call fullRedraw once per made page when the sheet is
 * cancelled.
 */
#include "infosheet.h"

#include "aboutpage.h"
#include "dialogunits.h"
#include "personalizepage.h"
#include "sheettemplates.h"
#include "textpage.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QIcon>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>

namespace glowerbox {

namespace {

// Index in this array is both the tab index and the slot in m_holders and m_pages.
constexpr std::array<SheetPage, 4> TabOrder { SheetPage::About, SheetPage::Distribution, SheetPage::Personalize,
                                              SheetPage::Tumbrix };

constexpr int PageWidth = 276;
constexpr int PageHeight = 150;

} // namespace

InfoSheet::InfoSheet(QWidget* owner, SheetServices services)
    : QDialog(owner)
    , m_services(std::move(services))
    , m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Glowerkin '95"));
    setFont(DialogUnits::dialogFont());

    // The page size is in dialog units and converted with the dialog font, so the holders grow
    // with the font.
    const QSize pageSize = DialogUnits(font()).toPixels(PageWidth, PageHeight);
    for (std::size_t index = 0; index < TabOrder.size(); ++index) {
        // The holders are made before the pages so each tab has its full size from the start,
        // whatever page is built later.
        m_holders[index] = new QWidget;
        m_holders[index]->setFixedSize(pageSize);
        m_tabs->addTab(m_holders[index], tabTitle(TabOrder[index]));
    }
    // Every tab title stays in sight, even where the font is wider than the pages allow for.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setCurrentIndex(0);
    // The first page is made directly: setCurrentIndex runs before the connection exists, so
    // currentChanged would not build it.
    createPage(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, &InfoSheet::createPage);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Plain captions, as a property sheet has; some styles would add pictures.
    for (QAbstractButton* button : buttons->buttons())
        button->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize the sheet.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString InfoSheet::tabTitle(SheetPage which)
{
    switch (which) {
    case SheetPage::About:
        return QStringLiteral(" About this program ");
    case SheetPage::Distribution:
        return QStringLiteral(" Distribution ");
    case SheetPage::Personalize:
        return QStringLiteral(" Personalize Me !! ");
    case SheetPage::Tumbrix:
        return QStringLiteral(" Tumbrix ");
    }
    // Only reached if a value outside the four enumerators is passed; it yields an empty title.
    return {};
}

QWidget* InfoSheet::page(SheetPage which) const
{
    for (std::size_t index = 0; index < TabOrder.size(); ++index) {
        if (TabOrder[index] == which)
            return m_pages[index];
    }
    // Returns nullptr both for a page not yet made and for a value not in TabOrder.
    return nullptr;
}

int InfoSheet::createdPageCount() const
{
    return static_cast<int>(
        std::count_if(m_pages.begin(), m_pages.end(), [](const QWidget* page) { return page != nullptr; }));
}

void InfoSheet::createPage(int index)
{
    // currentChanged sends -1 when the last tab goes, so indexes outside the four slots are
    // ignored.
    if (index < 0 || index >= static_cast<int>(TabOrder.size()))
        return;
    const auto slot = static_cast<std::size_t>(index);
    // A page already made is kept as it is, so returning to a tab never builds it twice.
    if (m_pages[slot])
        return;
    QWidget* holder = m_holders[slot];
    QWidget* made = nullptr;
    switch (TabOrder[slot]) {
    case SheetPage::About:
        made = new AboutPage(holder);
        break;
    case SheetPage::Distribution:
        made = new TemplatePage(LoadDialogTemplate(SheetTemplate::Distribution), holder);
        break;
    case SheetPage::Personalize:
        made = new PersonalizePage(m_services, holder);
        break;
    case SheetPage::Tumbrix:
        made = new TextPage(SheetTemplate::Tumbrix, ControlId::TumbrixText, 1, 2, holder);
        break;
    }
    // A child made after its parent is shown stays hidden until shown itself.
    made->show();
    m_pages[slot] = made;
}

void InfoSheet::done(int result)
{
    // Cancelling resets every page made so far, and each reset redraws the whole eyes once.
    if (result == QDialog::Rejected && m_services.fullRedraw) {
        // For example, after visiting About and Personalize only, cancelling calls fullRedraw
        // twice; OK, or an unset fullRedraw, calls it never.
        for (int count = createdPageCount(); count > 0; --count)
            m_services.fullRedraw();
    }
    QDialog::done(result);
}

} // namespace glowerbox
