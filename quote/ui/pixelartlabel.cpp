/*
 * Paints a label's picture itself, sized in device-independent pixels and placed by the label's
 * alignment inside its contents; a label without a picture is painted by QLabel.
 */
#include "pixelartlabel.h"

#include <QPainter>
#include <QStyle>

namespace aphorel {

PixelArtLabel::PixelArtLabel(QWidget* parent)
    : QLabel(parent)
{
}

void PixelArtLabel::paintEvent(QPaintEvent* event)
{
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The frame is drawn first, and the picture then goes inside it, within contentsRect().
    drawFrame(&painter);
    // Left without SmoothPixmapTransform, the painter samples the nearest source pixel.
    const QRect place = QStyle::alignedRect(layoutDirection(), alignment(), picture.deviceIndependentSize().toSize(),
                                            contentsRect());
    painter.drawPixmap(place, picture);
}

} // namespace aphorel
