#include "dialogunits.h"

#include <QFontMetrics>

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    m_baseWidth = metrics.averageCharWidth();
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
    return {toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height)};
}

QSize DialogUnits::toPixels(int width, int height) const
{
    return {toPixelsX(width), toPixelsY(height)};
}
