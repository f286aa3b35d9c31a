#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace glowerbox {

// A text assembled at compile time from string literals and build settings, so that its
// length can be checked by static_assert before the program ever runs.
template <std::size_t Length>
struct FixedText {
    std::array<char, Length + 1> characters {};

    constexpr std::string_view view() const { return { characters.data(), Length }; }
    static constexpr std::size_t size() { return Length; }
};

// JoinText("a", BuildSettings::PayeeName, ",\r\n") - every argument is a zero-terminated
// character array whose terminator is dropped.
template <std::size_t... Sizes>
consteval auto JoinText(const char (&... parts)[Sizes])
{
    FixedText<((Sizes - 1) + ... + 0)> text;
    std::size_t at = 0;
    auto append = [&](const char* part, std::size_t size) {
        for (std::size_t i = 0; i + 1 < size; ++i)
            text.characters[at++] = part[i];
    };
    (append(parts, Sizes), ...);
    return text;
}

} // namespace glowerbox
