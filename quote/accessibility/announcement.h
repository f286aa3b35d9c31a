#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>

namespace aphorel {

// Something for a screen reader to say now, although nothing took the keyboard focus: what a
// command changed in a window that has no focus of its own to move. It is a notification of
// the program that shows up with the text, which Orca reads from whichever program it comes.
// Qt 6.4's bridge sends a changed name or description without its text, so neither of those
// is spoken, and it knows no announcement event yet.
//
// The notification's parent is the program, of which it is no child: a screen reader reading
// it finds no window around it to read first, and one walking the program's tree does not
// meet it. Like every interface that stands for no object, it belongs to Qt's registry once
// registered (QAccessible::registerAccessibleInterface) and leaves it by
// QAccessible::deleteAccessibleInterface.
class Announcement : public QAccessibleInterface {
public:
    // Shows the notification with the text; a screen reader says it, interrupting itself.
    void say(const QString& text);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QString m_text;
};

} // namespace aphorel
