#pragma once

#include <array>

namespace glowerbox {

// The two outlines of the monster picture that the eyes window is cut to, in window pixels
// (origin top-left, y downward). Both run clockwise from the tip of the left horn and share
// their first 33 and last 18 points; they differ only below the jaw. The artwork generator
// rasterises the same tables, so picture and window shape agree to the pixel.
struct OutlinePoint {
    int x;
    int y;
};

// The head alone, cut off at the chin.
inline constexpr std::array<OutlinePoint, 55> HeadShape { {
    { 37, 1 },    { 37, 10 },   { 41, 16 },   { 54, 24 },  { 63, 23 },  { 67, 26 },   { 81, 16 },   { 95, 12 },
    { 108, 12 },  { 106, 17 },  { 111, 17 },  { 111, 23 }, { 117, 22 }, { 127, 16 },  { 132, 17 },  { 137, 9 },
    { 142, 0 },   { 147, 8 },   { 145, 18 },  { 143, 24 }, { 148, 28 }, { 149, 42 },  { 159, 34 },  { 164, 21 },
    { 167, 57 },  { 156, 70 },  { 162, 78 },  { 174, 83 }, { 186, 99 }, { 190, 107 }, { 188, 127 }, { 181, 137 },
    { 157, 152 }, { 135, 159 }, { 119, 162 }, { 88, 165 }, { 57, 162 }, { 24, 151 },  { 11, 138 },  { 1, 124 },
    { 0, 108 },   { 7, 89 },    { 32, 75 },   { 24, 68 },  { 23, 53 },  { 29, 40 },   { 33, 53 },   { 40, 56 },
    { 41, 52 },   { 35, 49 },   { 33, 43 },   { 37, 38 },  { 30, 24 },  { 29, 10 },   { 34, 0 },
} };

// The head with the hands and the name scroll below the chin.
inline constexpr std::array<OutlinePoint, 66> PlateShape { {
    { 37, 1 },    { 37, 10 },   { 41, 16 },   { 54, 24 },   { 63, 23 },   { 67, 26 },   { 81, 16 },   { 95, 12 },
    { 108, 12 },  { 106, 17 },  { 111, 17 },  { 111, 23 },  { 117, 22 },  { 127, 16 },  { 132, 17 },  { 137, 9 },
    { 142, 0 },   { 147, 8 },   { 145, 18 },  { 143, 24 },  { 148, 28 },  { 149, 42 },  { 159, 34 },  { 164, 21 },
    { 167, 57 },  { 156, 70 },  { 162, 78 },  { 174, 83 },  { 186, 99 },  { 190, 107 }, { 188, 127 }, { 181, 137 },
    { 157, 152 }, { 164, 158 }, { 165, 170 }, { 166, 177 }, { 162, 183 }, { 166, 187 }, { 165, 205 }, { 157, 216 },
    { 125, 218 }, { 46, 212 },  { 26, 217 },  { 21, 204 },  { 24, 189 },  { 19, 183 },  { 20, 167 },  { 32, 154 },
    { 24, 151 },  { 11, 138 },  { 1, 124 },   { 0, 108 },   { 7, 89 },    { 32, 75 },   { 24, 68 },   { 23, 53 },
    { 29, 40 },   { 33, 53 },   { 40, 56 },   { 41, 52 },   { 35, 49 },   { 33, 43 },   { 37, 38 },   { 30, 24 },
    { 29, 10 },   { 34, 0 },
} };

} // namespace glowerbox
