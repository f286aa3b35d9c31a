#pragma once

namespace glowerbox {

// Where the eyes sit in the monster picture. The window shows a 96 x 64 strip of two 48 x 64
// cells at (52, 48); each cell is columns 8..55 of a 64 x 64 frame, so frame column c of the
// left cell is window column 44 + c and of the right cell 92 + c. Both cells take the same
// frames, so the face inside them is painted once and placed twice.
namespace EyeCells {
inline constexpr int FrameSize = 64;
inline constexpr int FirstShownColumn = 8;
inline constexpr int CellWidth = 48;
inline constexpr int CellHeight = 64;
inline constexpr int CellTop = 48;
inline constexpr int LeftCellLeft = 52;
inline constexpr int RightCellLeft = 100;
inline constexpr int GazeCount = 8;

// The eye's middle in frame coordinates; the eyeball's iris sits here when it is not shifted.
inline constexpr double EyeCentreX = 31.0;
inline constexpr double EyeCentreY = 32.0;
} // namespace EyeCells

} // namespace glowerbox
