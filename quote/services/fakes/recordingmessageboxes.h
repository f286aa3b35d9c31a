#pragma once

#include "messageboxes.h"

#include <QList>

namespace aphorel {

// Records each box instead of showing it, and returns at once as if OK had been pressed.
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Box {
        QString text;
        MessageBoxStyle style;
        QString title;
    };
    void show(const QString& text, MessageBoxStyle style, const QString& title) override
    {
        m_boxes.append({ text, style, title });
    }
    const QList<Box>& boxes() const { return m_boxes; }

private:
    QList<Box> m_boxes;
};

} // namespace aphorel
