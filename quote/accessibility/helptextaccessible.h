#pragma once

#include <QAccessibleWidget>

namespace aphorel {

class HelpText;

// The help page as screen readers meet it: a read-only document whose text they read by line,
// word and character at the caret, and by sentence in Orca's Say All. Qt's own interface for a
// text browser calls it a label, which Orca reads out whole, some 5,000 characters in one
// utterance, and never line by line.
//
// Lines are the lines as laid out on the screen, so that the line read is the line the caret
// moved to; the other units are those of Qt's default text interface.
class HelpTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HelpTextAccessible(HelpText* text);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    HelpText* helpText() const;
    // The laid-out line holding the offset, from its first character to the first of the next
    // line (the line break included); false past the end.
    bool lineAt(int offset, int* start, int* end) const;
};

} // namespace aphorel
