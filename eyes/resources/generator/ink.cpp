/*
 * Maps the palette enum to colours and to the letters of string art. inkRgb indexes a fixed table
 * by the enum's numeric value, so the table must follow the enum's declaration order.
 * inkFromLetter is the decoder that PixelCanvas::stamp calls for each character.
 */
#include "ink.h"

#include <array>

namespace glowerbox {

QRgb inkRgb(Ink ink)
{
    // InkCount entries, one per enumerator in declaration order. Adding an enumerator means adding
    // its colour at the same position.
    static constexpr std::array<QRgb, InkCount> table {
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0, 0xFF808080,
        0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF, 0x00000000,
    };
    return table[static_cast<int>(ink)];
}

// Returns false and leaves ink untouched for any letter not listed, '.' included; stamp relies on
// this to skip pixels.
bool inkFromLetter(char letter, Ink& ink)
{
    switch (letter) {
    case 'k':
        ink = Ink::Black;
        return true;
    case 'm':
        ink = Ink::Maroon;
        return true;
    case 'g':
        ink = Ink::Green;
        return true;
    case 'o':
        ink = Ink::Olive;
        return true;
    case 'n':
        ink = Ink::Navy;
        return true;
    case 'p':
        ink = Ink::Purple;
        return true;
    case 't':
        ink = Ink::Teal;
        return true;
    case 's':
        ink = Ink::Silver;
        return true;
    case 'e':
        ink = Ink::Grey;
        return true;
    case 'r':
        ink = Ink::Red;
        return true;
    case 'l':
        ink = Ink::Lime;
        return true;
    case 'y':
        ink = Ink::Yellow;
        return true;
    case 'b':
        ink = Ink::Blue;
        return true;
    case 'f':
        ink = Ink::Fuchsia;
        return true;
    case 'a':
        ink = Ink::Aqua;
        return true;
    case 'w':
        ink = Ink::White;
        return true;
    case '_':
        ink = Ink::Clear;
        return true;
    default:
        return false;
    }
}

} // namespace glowerbox
