#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <array>

namespace glowerbox {

// The compiled-in pictures, converted to 32-bit pixels for reading.
QImage loadArt(const QString& name);

// The standard 16-colour palette.
inline constexpr std::array<QRgb, 16> StandardPalette {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

bool isStandardColour(QRgb pixel);

inline constexpr QRgb Black = 0xFF000000;
inline constexpr QRgb White = 0xFFFFFFFF;

// Frame layout shared by the mask and surround strips.
inline constexpr int FrameSize = 64;
inline constexpr int GazeCount = 8;
inline constexpr int FirstShownColumn = 8;
inline constexpr int LastShownColumn = 55;
inline constexpr int CellTop = 48;
inline constexpr std::array<int, 2> CellLefts { 52, 100 };

} // namespace glowerbox
