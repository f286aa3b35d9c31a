/*
 * Keeps the About page's two texts in stored form, made at compile time by Scramble, and turns
 * them back with Unscramble.
 */
#include "scrambledtext.h"

namespace glowerbox {

// The array size counts the zero byte that ends the text: 53 characters plus one.
constinit const std::array<char, 54> AboutNoticeText = Scramble(
    "This program is freeware: share it with your friends.");
constinit const std::array<char, 22> AboutClickText = Scramble("Hey! Quit poking me!!");

std::string Unscramble(const char* stored)
{
    // The copy stops at the first zero byte; lowering a byte of 1 also yields zero and cuts the
    // text there.
    std::string text(stored);
    for (std::size_t i = 0; i < text.size(); ++i) {
        --text[i];
        if (text[i] == '\0') {
            text.resize(i);
            break;
        }
    }
    return text;
}

} // namespace glowerbox
