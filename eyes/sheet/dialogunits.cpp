#include "dialogunits.h"

#include <QFontMetrics>

namespace glowerbox {

DialogUnits::DialogUnits(const QFont& font)
{
    // The average width is taken over the 52 letters, rounded, as dialog managers have always
    // done: a font's own average-width figure undercounts wide fonts, and texts laid out for
    // the templates would then no longer fit their controls.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseWidth = (letters / 26 + 1) / 2;
    m_baseHeight = metrics.height();
}

QFont DialogUnits::dialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

// Rounded to the nearest pixel, halves up, as the units are never negative.
int DialogUnits::toPixelsX(int units) const
{
    return (units * m_baseWidth + 2) / 4;
}

int DialogUnits::toPixelsY(int units) const
{
    return (units * m_baseHeight + 4) / 8;
}

QRect DialogUnits::toPixels(int x, int y, int width, int height) const
{
    return { toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height) };
}

QSize DialogUnits::toPixels(int width, int height) const
{
    return { toPixelsX(width), toPixelsY(height) };
}

} // namespace glowerbox
