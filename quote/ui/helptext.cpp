#include "helptext.h"

#include <QTextBlock>

#include <algorithm>

namespace aphorel {

HelpText::HelpText(QWidget* parent)
    : QTextBrowser(parent)
{
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
}

int HelpText::anchorPosition(const QString& name) const
{
    // An empty anchor before a heading names the heading's block; one before text, the text.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.charFormat().anchorNames().contains(name))
            return block.position();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorNames().contains(name))
                return fragment.fragment().position();
        }
    }
    return -1;
}

void HelpText::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    QTextBrowser::doSetSource(name, type);
    // Topics are sections of one file: the caret goes to the one opened, or to the top.
    QTextCursor caret(document());
    caret.setPosition(std::max(0, name.hasFragment() ? anchorPosition(name.fragment()) : 0));
    setTextCursor(caret);
}

} // namespace aphorel
