#pragma once

#include "eyeimages.h"

#include <QRect>

namespace glowerbox {

// Small made-up eye pictures in which every pixel tells where it came from: the eyeball,
// closed eye and monster pixels encode their own coordinates, and each surround frame its
// frame number and column. Frame f's opening is a rectangle that differs from frame to frame
// and keeps to the limits the real artwork obeys.
namespace SyntheticEyeImages {

inline QRect opening(int frame)
{
    return QRect(QPoint(18, 14 + frame), QPoint(30 + frame, 40 + frame));
}

inline QRgb eyeballPixel(int x, int y)
{
    return qRgb(4 * x + 2, 4 * y + 2, 0x80);
}
inline QRgb closedPixel(int x, int y)
{
    return qRgb(0x20, 0x40 + 2 * x, 2 * y + 1);
}
inline QRgb monsterPixel(int x, int y)
{
    return qRgb(x, y, 0x55);
}
inline QRgb surroundPixel(int x, int y)
{
    return qRgb(200 - 20 * (x / 64), 1 + 3 * (x % 64), 1 + 3 * y);
}

inline bool maskIsOpen(int x, int y)
{
    return opening(x / 64).contains(x % 64, y);
}

inline EyeImageSources make()
{
    EyeImageSources sources {
        .masks = QImage(512, 64, QImage::Format_RGB32),
        .surrounds = QImage(512, 64, QImage::Format_RGB32),
        .eyeball = QImage(64, 64, QImage::Format_RGB32),
        .closedEye = QImage(64, 64, QImage::Format_RGB32),
        .monster = QImage(192, 220, QImage::Format_RGB32),
    };
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 512; ++x) {
            const bool open = maskIsOpen(x, y);
            sources.masks.setPixel(x, y, open ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            sources.surrounds.setPixel(x, y, open ? qRgb(0, 0, 0) : surroundPixel(x, y));
        }
        for (int x = 0; x < 64; ++x) {
            sources.eyeball.setPixel(x, y, eyeballPixel(x, y));
            sources.closedEye.setPixel(x, y, closedPixel(x, y));
        }
    }
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 192; ++x)
            sources.monster.setPixel(x, y, monsterPixel(x, y));
    return sources;
}

} // namespace SyntheticEyeImages

} // namespace glowerbox
