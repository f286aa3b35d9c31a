#pragma once

#include <QTextBrowser>

namespace aphorel {

// The help viewer's page: a read-only document read with the keyboard as well as the mouse. A
// caret moves through it with the arrow keys (and selects with Shift), so that a screen reader
// reads it line by line and word by word; it stands at the start of each topic that opens.
class HelpText : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpText(QWidget* parent = nullptr);

    // Where a named anchor (<a name="Keyword">) starts in the document; -1 when it has none.
    int anchorPosition(const QString& name) const;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
};

} // namespace aphorel
