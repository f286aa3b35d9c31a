#pragma once

#include <QWidget>

class QLabel;

namespace aphorel {

class HoverFrame;

// One flat button of the bar: a face in the button colour with a centred caption and the
// hover frame. It only holds its parts; the main window handles its events, the caption
// passing the pointer through to the button so both count as one.
class BarButton : public QWidget {
public:
    BarButton(const QString& caption, QWidget* parent);

    QLabel* caption() const { return m_caption; }
    HoverFrame* frame() const { return m_frame; }

    // Sets the width of the button, its caption label and its frame (one less).
    void setButtonWidth(int width);

private:
    QLabel* m_caption;
    HoverFrame* m_frame;
};

} // namespace aphorel
