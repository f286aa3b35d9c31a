#pragma once

#include "messageboxes.h"

class QWidget;

namespace aphorel {

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr);
    void show(const QString& text, MessageBoxStyle style, const QString& title) override;

    // Texts break lines with a lone carriage return; a Qt label only breaks at a line feed.
    static QString displayText(const QString& text);

private:
    QWidget* m_parent;
};

} // namespace aphorel
