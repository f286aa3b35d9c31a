/*
 * Draws lettering from a fixed table of glyphs, each seven rows of '#' and '.' strings, found
 * letter by letter by a linear search. Measuring and drawing advance by the same step, a glyph's
 * width plus one pixel, so pixelTextWidth gives the span drawPixelText covers, not counting the
 * shadow. Any character missing from the table makes either function throw std::invalid_argument.
 */
#include "pixelfont.h"

#include "pixelcanvas.h"

#include <array>
#include <stdexcept>
#include <string>

namespace glowerbox {

namespace {
struct Glyph {
    char letter;
    std::array<std::string_view, 7> rows;
};

// '#' is ink. Every row of a glyph has the glyph's width.
constexpr std::array<Glyph, 10> Glyphs { {
    { ' ', { "...", "...", "...", "...", "...", "...", "..." } },
    { 'Y', { "#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.." } },
    { 'N', { "#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#" } },
    { 'H', { "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
    { 'o', { "....", "....", ".##.", "#..#", "#..#", "#..#", ".##." } },
    { 'u', { "....", "....", "#..#", "#..#", "#..#", "#..#", ".###" } },
    { 'r', { "....", "....", "#.##", "##..", "#...", "#...", "#..." } },
    { 'a', { "....", "....", ".##.", "...#", ".###", "#..#", ".###" } },
    { 'm', { ".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#" } },
    { 'e', { "....", "....", ".##.", "#..#", "####", "#...", ".###" } },
} };

// Searches the ten glyphs in order and throws on a miss, so an unsupported letter stops generation
// instead of drawing nothing.
const Glyph& glyphFor(char letter)
{
    for (const Glyph& glyph : Glyphs) {
        if (glyph.letter == letter)
            return glyph;
    }
    throw std::invalid_argument(std::string("no pixel glyph for '") + letter + "'");
}
} // namespace

int pixelTextWidth(std::string_view text)
{
    int width = 0;
    for (char letter : text)
        width += static_cast<int>(glyphFor(letter).rows[0].size()) + 1;
    // Each letter added one gap pixel after itself, and the last gap is dropped. Example: "Yo"
    // gives (5 + 1) + (4 + 1) - 1 = 10; empty text gives 0.
    return text.empty() ? 0 : width - 1;
}

void drawPixelText(PixelCanvas& canvas, int x, int y, std::string_view text, Ink ink, Ink shadow)
{
    // The shadow pass runs first so the ink pass draws over it wherever a stroke meets the shadow
    // of a neighbouring stroke.
    for (const bool drawingShadow : { true, false }) {
        if (drawingShadow && shadow == Ink::Clear)
            continue;
        int left = x;
        for (char letter : text) {
            const Glyph& glyph = glyphFor(letter);
            for (int row = 0; row < 7; ++row) {
                const std::string_view line = glyph.rows[static_cast<size_t>(row)];
                for (int column = 0; column < static_cast<int>(line.size()); ++column) {
                    if (line[static_cast<size_t>(column)] != '#')
                        continue;
                    if (drawingShadow)
                        canvas.set(left + column + 1, y + row + 1, shadow);
                    else
                        canvas.set(left + column, y + row, ink);
                }
            }
            // This is the same advance pixelTextWidth uses.
            left += static_cast<int>(glyph.rows[0].size()) + 1;
        }
    }
}

} // namespace glowerbox
