/*
 * Builds the program's icon from string art: each character picks a colour from a fixed palette,
 * and '.' leaves a pixel fully transparent. fromArt turns a square block of rows into an ARGB
 * image. stamp then draws smaller pieces over it and leaves the '.' cells of each piece untouched.
 * paintQuoteIcon chooses between a 32-pixel and a 16-pixel drawing, and on the larger one it
 * stamps two opening marks and two closing marks.
 */
#include "quoteicon.h"

#include <string_view>
#include <vector>

namespace aphorel {

namespace {
// String art in the standard palette: k black, n navy, b blue, e grey, s silver, w white,
// '.' see-through.
QRgb colourOf(char letter)
{
    switch (letter) {
    case 'k':
        return qRgba(0, 0, 0, 255);
    case 'n':
        return qRgba(0, 0, 128, 255);
    case 'b':
        return qRgba(0, 0, 255, 255);
    case 'e':
        return qRgba(128, 128, 128, 255);
    case 's':
        return qRgba(192, 192, 192, 255);
    case 'w':
        return qRgba(255, 255, 255, 255);
    // Any other letter, '.' included, maps to transparent black (alpha 0), so a typo in the art
    // shows as a hole rather than a wrong colour.
    default:
        return qRgba(0, 0, 0, 0);
    }
}

QImage fromArt(const std::vector<std::string_view>& rows)
{
    // The side of the square is the number of rows. Every row must hold at least that many
    // characters, because x runs up to size regardless of each row's own length.
    const int size = static_cast<int>(rows.size());
    // Format_ARGB32 is not premultiplied, so the qRgba values from colourOf are stored exactly as
    // given.
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, colourOf(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]));
    }
    return image;
}

void stamp(QImage& image, int left, int top, const std::vector<std::string_view>& rows)
{
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        const std::string_view row = rows[static_cast<size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            // Only cells that are not '.' overwrite, so the bubble shows through the see-through
            // cells of a mark. There is no bounds check: the caller keeps left plus width and top
            // plus height inside the image.
            if (row[static_cast<size_t>(x)] != '.')
                image.setPixel(left + x, top + y, colourOf(row[static_cast<size_t>(x)]));
        }
    }
}
} // namespace

QImage paintQuoteIcon(int size)
{
    // Any size above 16 gets the 32×32 drawing, and any other size, including 0 or negative
    // values, gets the 16×16 one. The image returned is always one of those two sizes, whatever
    // was asked.
    if (size > 16) {
        QImage icon = fromArt({
            "................................", "................................", "................................",
            ".....kkkkkkkkkkkkkkkkkkkkkk.....", "...kkwwwwwwwwwwwwwwwwwwwwwwkk...", "..kwwwwwwwwwwwwwwwwwwwwwwwwwwk..",
            ".kwwwwwwwwwwwwwwwwwwwwwwwwwwwsk.", ".kwwwwwwwwwwwwwwwwwwwwwwwwwwwsk.", "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk",
            "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk", "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk", "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk",
            "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk", "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk", "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk",
            "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk", "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk", "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk",
            "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwsk", ".kwwwwwwwwwwwwwwwwwwwwwwwwwwwsk.", ".kwwwwwwwwwwwwwwwwwwwwwwwwwwssk.",
            "..kswwwwwwwwwwwwwwwwwwwwwwwssk..", "...kkssswwwwwwwwwwwwssssssskk...", ".....kkkkkkksssssssskkkkkkk.....",
            "........kwwskkkkkkkk............", ".......kwwsk....................", "......kwwsk.....................",
            ".....kwsk.......................", "....kwsk........................", "....kkk.........................",
            "................................", "................................",
        });
        // Opening marks high on the left, closing marks low on the right.
        const std::vector<std::string_view> opening {
            "..bb.", ".bb..", "bbbb.", "bbbbn", "bbbbn", ".nnn.",
        };
        const std::vector<std::string_view> closing {
            ".bbb.", "bbbbn", "bbbbn", "..bbn", ".bbn.", "bbn..",
        };
        // Each piece is 5 wide and 6 tall. The opening marks cover x 5–9 and 11–15 on rows 8–13,
        // and the closing marks cover x 16–20 and 22–26 on rows 14–19, so no two pieces overlap
        // and all stay within 32.
        stamp(icon, 5, 8, opening);
        stamp(icon, 11, 8, opening);
        stamp(icon, 16, 14, closing);
        stamp(icon, 22, 14, closing);
        return icon;
    }
    return fromArt({
        "................",
        "..kkkkkkkkkkkk..",
        ".kwwwwwwwwwwwwk.",
        "kwwbwwbwwwwwwwsk",
        "kwbwwbwwwwwwwwsk",
        "kwbbwbbwwwwwwwsk",
        "kwbbwbbwwbbwbbsk",
        "kwwwwwwwwbbwbbsk",
        "kwwwwwwwwwbwwbsk",
        ".kwwwwwwwbwwbsk.",
        "..kkwwsssskkkk..",
        "...kwsk.........",
        "..kwsk..........",
        "..kkk...........",
        "................",
        "................",
    });
}

} // namespace aphorel
