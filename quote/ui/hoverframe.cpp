#include "hoverframe.h"

#include <QPainter>

namespace aphorel {

HoverFrame::HoverFrame(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void HoverFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const int w = width();
    const int h = height();
    // Inside the frame's own rectangle, so nothing of it is clipped away.
    painter.fillRect(0, 0, w, 2, shadow);
    painter.fillRect(0, h - 2, w, 2, shadow);
    painter.fillRect(0, 0, 2, h, shadow);
    painter.fillRect(w - 2, 0, 2, h, shadow);
}

} // namespace aphorel
