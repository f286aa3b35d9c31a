#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace glowerbox {

// Dialog units to pixels for one font: a horizontal unit is a quarter of the font's average
// character width, a vertical one an eighth of its height, rounded to whole pixels.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    // "MS Sans Serif" 8 pt, whatever fontconfig puts in its place here.
    static QFont dialogFont();

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(int x, int y, int width, int height) const;
    QSize toPixels(int width, int height) const;

private:
    int m_baseWidth;
    int m_baseHeight;
};

} // namespace glowerbox
