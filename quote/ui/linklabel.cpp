/*
 * Paints a label as QLabel does, then adds the style's focus frame over it while the label has the
 * focus.
 */
#include "linklabel.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace aphorel {

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
{
    // Tab only, so a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

} // namespace aphorel
