#pragma once

#include <QWidget>

namespace aphorel {

// The outline that marks the bar button under the pointer: a 2-pixel line in the button
// shadow colour, no fill.
class HoverFrame : public QWidget {
public:
    explicit HoverFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace aphorel
