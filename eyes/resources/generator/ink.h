#pragma once

#include <QRgb>

namespace glowerbox {

// The standard 16-colour palette, in its usual order, plus a see-through entry for icons.
// Every picture of the program is painted with these and nothing else.
enum class Ink : unsigned char {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White,
    Clear,
};

inline constexpr int InkCount = 17;

QRgb inkRgb(Ink ink);

// String art: one letter per pixel. '.' leaves the pixel as it is.
//   k black  m maroon  g green  o olive   n navy  p purple   t teal  s silver
//   e grey   r red     l lime   y yellow  b blue  f fuchsia  a aqua  w white   _ clear
bool inkFromLetter(char letter, Ink& ink);

} // namespace glowerbox
