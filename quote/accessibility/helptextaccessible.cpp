/*
 * Exposes the help page as a read-only document through Qt's text interface. Offsets are positions
 * in the QTextDocument, and the caret and selection are the widget's text cursor, read and set
 * through it. Line boundaries follow the laid-out, wrapped lines; other boundaries are left to
 * QAccessibleTextInterface's defaults. Offsets handed in are clamped to 0..characterCount().
 */
#include "helptextaccessible.h"

#include "helptext.h"

#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace aphorel {

HelpTextAccessible::HelpTextAccessible(HelpText* text)
    : QAccessibleWidget(text, QAccessible::Document)
{
}

HelpText* HelpTextAccessible::helpText() const
{
    return static_cast<HelpText*>(widget());
}

QAccessible::State HelpTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString HelpTextAccessible::text(QAccessible::Text t) const
{
    // The text is read through the text interface, a line or a sentence at a time, never whole.
    if (t == QAccessible::Value)
        return {};
    return QAccessibleWidget::text(t);
}

void* HelpTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // QAccessibleWidget does not hand out the text interface itself, so the cast to it is made
    // here.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void HelpTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const QTextCursor caret = helpText()->textCursor();
    // The widget has one selection; any other index, or no selection, reads as the empty range
    // 0..0.
    if (selectionIndex != 0 || !caret.hasSelection()) {
        *startOffset = 0;
        *endOffset = 0;
        return;
    }
    *startOffset = caret.selectionStart();
    *endOffset = caret.selectionEnd();
}

int HelpTextAccessible::selectionCount() const
{
    return helpText()->textCursor().hasSelection() ? 1 : 0;
}

void HelpTextAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void HelpTextAccessible::removeSelection(int /*selectionIndex*/)
{
    // Any index clears the one selection; the caret stays where it stands.
    QTextCursor caret = helpText()->textCursor();
    caret.clearSelection();
    helpText()->setTextCursor(caret);
}

void HelpTextAccessible::setSelection(int /*selectionIndex*/, int startOffset, int endOffset)
{
    // A fresh cursor: the anchor is set first, then the position moved with KeepAnchor, so a start
    // after the end gives a selection running backwards.
    QTextCursor caret(helpText()->document());
    caret.setPosition(std::clamp(startOffset, 0, characterCount()));
    caret.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
    helpText()->setTextCursor(caret);
}

int HelpTextAccessible::cursorPosition() const
{
    return helpText()->textCursor().position();
}

void HelpTextAccessible::setCursorPosition(int position)
{
    QTextCursor caret(helpText()->document());
    caret.setPosition(std::clamp(position, 0, characterCount()));
    helpText()->setTextCursor(caret);
}

QString HelpTextAccessible::text(int startOffset, int endOffset) const
{
    // One character of plain text for each position of the document, block breaks as line
    // breaks, so offsets and caret positions agree.
    return helpText()->document()->toPlainText().mid(startOffset, endOffset - startOffset);
}

int HelpTextAccessible::characterCount() const
{
    // QTextDocument counts one character past the text, the final paragraph separator, which is
    // left out: a document holding "ab" counts 3 and gives 2.
    return helpText()->document()->characterCount() - 1;
}

bool HelpTextAccessible::lineAt(int offset, int* start, int* end) const
{
    // Offsets at or past the end lie on no line; callers move an end offset back themselves.
    if (offset < 0 || offset >= characterCount())
        return false;
    const QTextBlock block = helpText()->document()->findBlock(offset);
    const QTextLayout* layout = block.layout();
    // The layout is asked for a position within the block, hence the block's start subtracted; an
    // unlaid block has no layout.
    const QTextLine line = layout ? layout->lineForTextPosition(offset - block.position()) : QTextLine();
    // block.length() takes in the block's separator, so a paragraph's end covers its line break;
    // the cap keeps the document's final separator out.
    const int blockEnd = std::min(block.position() + block.length(), characterCount());
    if (!line.isValid()) {
        // Not laid out (the page was never shown): the paragraph stands for the line.
        *start = block.position();
        *end = blockEnd;
        return true;
    }
    *start = block.position() + line.textStart();
    *end = line.lineNumber() == layout->lineCount() - 1 ? blockEnd : *start + line.textLength();
    return true;
}

QString HelpTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    // At the very end the caret stands on the last line.
    if (offset == characterCount())
        offset = std::max(0, offset - 1);
    // No line, as in an empty document: -1 offsets and no text say so.
    if (!lineAt(offset, startOffset, endOffset)) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return text(*startOffset, *endOffset);
}

QString HelpTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    int lineStart = 0;
    int lineEnd = 0;
    // An offset at the end is taken as the last character; the first line, starting at 0, has none
    // before it.
    if (!lineAt(std::min(offset, characterCount() - 1), &lineStart, &lineEnd) || lineStart == 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The character just before this line's start lies on the line before.
    return textAtOffset(lineStart - 1, boundaryType, startOffset, endOffset);
}

QString HelpTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
    int lineStart = 0;
    int lineEnd = 0;
    // The last line ends at characterCount, so nothing follows it; otherwise a line's end is the
    // next line's first offset.
    if (!lineAt(offset, &lineStart, &lineEnd) || lineEnd >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(lineEnd, boundaryType, startOffset, endOffset);
}

QRect HelpTextAccessible::characterRect(int offset) const
{
    QTextCursor at(helpText()->document());
    at.setPosition(std::clamp(offset, 0, characterCount()));
    const QRect caret = helpText()->cursorRect(at);
    QTextCursor next = at;
    // The width is the distance to the next caret place while it stays on the same visual row; at
    // a row's end or the document's end the font's average character width stands in.
    const int width = next.movePosition(QTextCursor::NextCharacter) && helpText()->cursorRect(next).top() == caret.top()
        ? helpText()->cursorRect(next).left() - caret.left()
        : helpText()->fontMetrics().averageCharWidth();
    // Caret rects are in viewport coordinates, so they are mapped to the screen; the width is at
    // least 1 so the rect is never empty.
    return { helpText()->viewport()->mapToGlobal(caret.topLeft()), QSize(std::max(1, width), caret.height()) };
}

int HelpTextAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inView = helpText()->viewport()->mapFromGlobal(point);
    if (!helpText()->viewport()->rect().contains(inView))
        return -1;
    return helpText()->cursorForPosition(inView).position();
}

void HelpTextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Selecting the range leaves the caret at endIndex, which ensureCursorVisible then scrolls
    // into view.
    setSelection(0, startIndex, endIndex);
    helpText()->ensureCursorVisible();
}

QString HelpTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // No attributes to tell of: the whole text is one run.
    static_cast<void>(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace aphorel
