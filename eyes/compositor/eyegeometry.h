#pragma once

#include <QRect>
#include <QSize>

namespace glowerbox {

// Where the eyes sit in the 191 x 219 window picture. The eye strip holds the left cell at
// columns 0 to 47 and the right cell at 48 to 95 and is shown at (52, 48), so the eyes cover
// window columns 52 to 147 and rows 48 to 111.
namespace EyeGeometry {
inline constexpr QSize PictureSize { 191, 219 };
inline constexpr QRect StripArea { 52, 48, 96, 64 };
inline constexpr int CellWidth = 48;
inline constexpr int CellHeight = 64;
// Only the middle 48 columns of each 64-pixel frame are used.
inline constexpr int FrameWidth = 64;
inline constexpr int FrameMargin = 8;
} // namespace EyeGeometry

} // namespace glowerbox
