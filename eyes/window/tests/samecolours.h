#pragma once

#include <QImage>

namespace glowerbox {

// Same size and the same colour in every pixel; the unused alpha byte of RGB32 may differ.
inline bool sameColours(const QImage& first, const QImage& second)
{
    if (first.size() != second.size())
        return false;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (qRgb(qRed(first.pixel(x, y)), qGreen(first.pixel(x, y)), qBlue(first.pixel(x, y)))
                != qRgb(qRed(second.pixel(x, y)), qGreen(second.pixel(x, y)), qBlue(second.pixel(x, y))))
                return false;
    return true;
}

} // namespace glowerbox
