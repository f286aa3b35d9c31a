#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace glowerbox {

// The About page keeps its two own texts out of plain sight: each character's code is stored
// raised by one and followed by a zero byte. Scrambling happens at compile time, so the
// program file never holds the plain texts.
template <std::size_t Size>
consteval std::array<char, Size> Scramble(const char (&plain)[Size])
{
    std::array<char, Size> stored {};
    for (std::size_t i = 0; i + 1 < Size; ++i)
        stored[i] = static_cast<char>(plain[i] + 1);
    return stored;
}

// Lowers each stored byte by one up to the zero byte, starting afresh from the stored form.
// A stored byte of 1 becomes the end of the text.
std::string Unscramble(const char* stored);

extern const std::array<char, 54> AboutNoticeText;
extern const std::array<char, 22> AboutClickText;

} // namespace glowerbox
