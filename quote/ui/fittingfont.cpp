#include "fittingfont.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace aphorel {

namespace {

// The pixels a line of text covers when laid out from x = 0: its advance, widened where a
// glyph's ink reaches past it (a slanted or overhanging first or last letter).
double widthOf(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.boundingRect(text);
    return std::max(metrics.horizontalAdvance(text), ink.right()) - std::min(0.0, ink.left());
}

} // namespace

QFont fontFittingWidth(const QFont& font, const QString& text, int width)
{
    constexpr double Step = 0.25;
    constexpr double Smallest = 6;
    QFont fitting = font;
    double size = font.pointSizeF();
    if (size <= 0) // sized in pixels: not ours to shrink
        return fitting;
    while (std::ceil(widthOf(fitting, text)) > width && size - Step >= Smallest) {
        size -= Step;
        fitting.setPointSizeF(size);
    }
    return fitting;
}

} // namespace aphorel
