/*
 * Makes the main window a dialog described by the text it shows, and says what changes.
 * quoteLoaded and randomModeToggled reach noteChange, which reports the description as changed,
 * keeps the larger pending Change and restarts a zero-interval single-shot timer. Once the event
 * loop runs again, announce takes the pending change and says it through the Announcement
 * registered at construction, if the window is active.
 */
#include "quotewindowaccessible.h"

#include "announcement.h"
#include "frmquote.h"

#include <QLabel>

#include <algorithm>
#include <utility>

namespace aphorel {

namespace {

// Whether a screen reader hears the end of a sentence there: a full stop, question or
// exclamation mark, also inside closing quotation marks.
bool endsSentence(const QString& text)
{
    static const QString closingQuotes = QStringLiteral("\"'\u2019\u201D\u00BB)");
    static const QString endMarks = QStringLiteral(".!?\u2026");
    qsizetype end = text.size();
    // Closing marks are skipped first: in "you.”" the ” is passed over and the full stop is found.
    while (end > 0 && closingQuotes.contains(text.at(end - 1)))
        --end;
    return end > 0 && endMarks.contains(text.at(end - 1));
}

} // namespace

QuoteWindowAccessible::QuoteWindowAccessible(frmQuote* window)
    : QAccessibleWidget(window, QAccessible::Dialog)
    , m_window(window)
    , m_announcement(new Announcement)
{
    QAccessible::registerAccessibleInterface(m_announcement);
    m_announceSoon.setSingleShot(true);
    m_announceSoon.setInterval(0);
    QObject::connect(&m_announceSoon, &QTimer::timeout, [this] { announce(); });
    QObject::connect(window, &frmQuote::quoteLoaded, &m_announceSoon, [this] { noteChange(Change::Quotation); });
    QObject::connect(window, &frmQuote::randomModeToggled, &m_announceSoon, [this] { noteChange(Change::Mode); });
}

QuoteWindowAccessible::~QuoteWindowAccessible()
{
    if (QAccessible::accessibleInterface(QAccessible::uniqueId(m_announcement)) == m_announcement)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_announcement));
}

QString QuoteWindowAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description)
        return shownText(*m_window);
    return QAccessibleWidget::text(t);
}

QString QuoteWindowAccessible::shownText(const frmQuote& window)
{
    QString spoken;
    for (const QLabel* part : { window.Label1(0), window.Label1(1), window.Label1(2), window.TheDate() }) {
        const QString shown = part->text().simplified();
        if (shown.isEmpty())
            continue;
        // A part after text already ending a sentence gets a space only, e.g. "Friendship" then
        // "“A friend is one who knows you.”" then "Elbert Hubbard" gives "Friendship. “A friend is
        // one who knows you.” Elbert Hubbard".
        if (!spoken.isEmpty())
            spoken += endsSentence(spoken) ? QStringLiteral(" ") : QStringLiteral(". ");
        spoken += shown;
    }
    return spoken;
}

void QuoteWindowAccessible::noteChange(Change change)
{
    // Told at once, so that what screen readers keep of the description is renewed.
    QAccessibleEvent changed(m_window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    // Mode orders after Quotation, so a toggle that also reloads the quotation ends as Mode and
    // says the caption alone.
    m_pending = std::max(m_pending, change);
    // Restarting gathers every change of one turn into one announcement.
    m_announceSoon.start();
}

void QuoteWindowAccessible::announce()
{
    // Cleared before the active check, so a change made in the background is dropped rather than
    // said later.
    const Change change = std::exchange(m_pending, Change::None);
    if (!m_window->isActiveWindow())
        return;
    switch (change) {
    case Change::None:
        break;
    case Change::Quotation:
        m_announcement->say(shownText(*m_window));
        break;
    case Change::Mode:
        m_announcement->say(m_window->TheDate()->text());
        break;
    }
}

} // namespace aphorel
