#pragma once

#include <QAccessibleWidget>
#include <QTimer>

namespace aphorel {

class Announcement;
class frmQuote;

// The main window as screen readers meet it: a dialog, named by its title, whose description is
// what it shows. Orca reads a dialog as it becomes the active window, its title and then its
// text (its description, where no stray labels stand in for it), so the quotation is heard as
// the window opens and whenever it comes back to the front.
//
// What a command changes is said at once, through an Announcement: the quotation, with the
// caption, after a navigation command (or any other load); the caption alone, which names the
// mode, after the mode was toggled. Only while the window is active, since nobody asked to
// hear a window in the background, and once per turn of the event loop, so that a toggle that
// also reloads the quotation is one announcement.
class QuoteWindowAccessible : public QAccessibleWidget {
public:
    explicit QuoteWindowAccessible(frmQuote* window);
    ~QuoteWindowAccessible() override;
    QuoteWindowAccessible(const QuoteWindowAccessible&) = delete;
    QuoteWindowAccessible& operator=(const QuoteWindowAccessible&) = delete;

    QString text(QAccessible::Text t) const override;

    // What the window shows, in reading order, as sentences: topic, quotation, author and date
    // caption, e.g. "Friendship. “A friend is one who knows you.” Elbert Hubbard. Quote for
    // March 14". Empty parts (an error leaves the author empty) are left out.
    static QString shownText(const frmQuote& window);

private:
    enum class Change { None, Quotation, Mode };
    void noteChange(Change change);
    void announce();

    frmQuote* m_window;
    Announcement* m_announcement;
    Change m_pending = Change::None;
    // Also the context of the window's signals: they stop with this interface.
    QTimer m_announceSoon;
};

} // namespace aphorel
