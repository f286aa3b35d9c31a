/*
 * Paints the game's title picture straight into a 32-bit QImage in layers: a banded backdrop with
 * column lines, falling pieces and a stacked floor built from bevelled square blocks, then the
 * name. Pieces are rows of '#' strings placed on a grid of Cell-pixel blocks, and block clips each
 * pixel to the picture, so pieces may hang off any edge. The name comes from a letter grid drawn
 * in three passes and is then bevelled as whole shapes. At the end Qt's conversion reduces the
 * picture to an 8-bit indexed image.
 */
#include "tumbrix.h"

#include <QColor>

#include <array>
#include <string_view>

namespace glowerbox {

namespace {
constexpr int Width = 197;
constexpr int Height = 126;
// This is the side of one block in pixels, counting its black right and bottom lines.
constexpr int Cell = 9;

// Each piece kind has three tones: a light top-left edge, a base face and a dark inner edge.
struct PieceColour {
    QRgb light;
    QRgb base;
    QRgb dark;
};

constexpr std::array<PieceColour, 7> PieceColours { {
    { qRgb(160, 255, 255), qRgb(0, 200, 220), qRgb(0, 100, 128) }, // bar
    { qRgb(255, 255, 170), qRgb(240, 220, 0), qRgb(150, 120, 0) }, // square
    { qRgb(230, 150, 255), qRgb(160, 40, 220), qRgb(80, 0, 120) }, // tee
    { qRgb(160, 255, 150), qRgb(40, 200, 40), qRgb(0, 110, 20) }, // ess
    { qRgb(255, 160, 150), qRgb(220, 30, 30), qRgb(120, 0, 0) }, // zed
    { qRgb(150, 170, 255), qRgb(40, 70, 230), qRgb(0, 20, 130) }, // jay
    { qRgb(255, 210, 140), qRgb(240, 140, 0), qRgb(140, 70, 0) }, // ell
} };

// Each pixel's tone depends on its place in the block, and the first test that matches wins. The
// last row and column are black, which separates touching blocks by one dark line. After that, the
// first row and column are light, the second-to-last row and column are dark, (2, 2) is a white
// glint and every other pixel is base. Corner (8, 0) is black because the black test comes first.
void block(QImage& image, int left, int top, const PieceColour& colour)
{
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            const int px = left + x;
            const int py = top + y;
            // Clipping uses the Width and Height constants, not the image's own size, so the image
            // passed in must be Width x Height.
            if (px < 0 || py < 0 || px >= Width || py >= Height)
                continue;
            QRgb rgb = colour.base;
            if (x == Cell - 1 || y == Cell - 1)
                rgb = qRgb(0, 0, 0);
            else if (x == 0 || y == 0)
                rgb = colour.light;
            else if (x == Cell - 2 || y == Cell - 2)
                rgb = colour.dark;
            else if (x == 2 && y == 2)
                rgb = qRgb(255, 255, 255);
            image.setPixel(px, py, rgb);
        }
    }
}

// kind indexes PieceColours, 0 to 6. column and row are grid cells and may be negative, so a piece
// can enter from above the top. Unused shape rows are empty strings.
struct Piece {
    int kind;
    int column;
    int row;
    std::array<std::string_view, 4> shape;
};

void piece(QImage& image, const Piece& piece)
{
    for (int y = 0; y < 4; ++y) {
        const std::string_view line = piece.shape[static_cast<size_t>(y)];
        for (int x = 0; x < static_cast<int>(line.size()); ++x) {
            if (line[static_cast<size_t>(x)] == '#')
                block(image, (piece.column + x) * Cell + 4, (piece.row + y) * Cell - 3,
                      PieceColours[static_cast<size_t>(piece.kind)]);
        }
    }
}

// The title letters on a grid of squares, every stroke two squares thick.
struct Letter {
    char name;
    std::array<std::string_view, 7> rows;
};

// All rows of a letter share one width, since both the total width and the per-letter advance read
// only rows[0].
constexpr std::array<Letter, 7> TitleLetters { {
    { 'T', { "######", "######", "..##..", "..##..", "..##..", "..##..", "..##.." } },
    { 'U', { "##..##", "##..##", "##..##", "##..##", "##..##", "######", ".####." } },
    { 'M', { "##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##" } },
    { 'B', { "#####.", "##..##", "##..##", "#####.", "##..##", "##..##", "#####." } },
    { 'R', { "#####.", "##..##", "##..##", "#####.", "##.##.", "##..##", "##..##" } },
    { 'I', { "####", ".##.", ".##.", ".##.", ".##.", ".##.", "####" } },
    { 'X', { "##..##", "##..##", ".####.", "..##..", ".####.", "##..##", "##..##" } },
} };

constexpr int Square = 4;
constexpr int LetterGap = 3;
} // namespace

QImage paintTumbrixTitle()
{
    QImage image(Width, Height, QImage::Format_RGB32);

    // A deep night-blue well, darkening toward the bottom, with faint column lines.
    for (int y = 0; y < Height; ++y) {
        // band runs from 0 to 11 down the picture (125 * 12 / 126 = 11), so red climbs to 32,
        // green to 21 and blue falls from 70 to 26.
        const int band = y * 12 / Height;
        const QRgb shade = qRgb(10 + band * 2, 10 + band, 70 - band * 4);
        for (int x = 0; x < Width; ++x)
            image.setPixel(x, y, (x - 4) % Cell == 0 ? qRgb(30, 30, 100 - band * 4) : shade);
    }

    const std::array<Piece, 12> pieces { {
        { 0, 0, 0, { "#", "#", "#", "#" } },
        { 2, 3, -1, { "###", ".#.", "", "" } },
        { 1, 9, 1, { "##", "##", "", "" } },
        { 4, 14, -1, { "##.", ".##", "", "" } },
        { 6, 19, 0, { "#.", "#.", "##", "" } },
        { 3, 6, 3, { ".##", "##.", "", "" } },
        { 5, 16, 4, { "#..", "###", "", "" } },
        // The stack at the bottom of the well.
        { 0, 0, 12, { "####", "", "", "" } },
        { 1, 4, 11, { "##", "##", "", "" } },
        { 5, 6, 11, { "###", "..#", "", "" } },
        { 2, 10, 11, { "###", ".#.", "", "" } },
        { 3, 14, 11, { ".##", "##.", "", "" } },
    } };
    for (const Piece& each : pieces)
        piece(image, each);
    // These pieces are drawn after the array's pieces, so any block they share with those pieces
    // takes their colours.
    piece(image, { 6, 17, 11, { "###", "#..", "", "" } });
    piece(image, { 4, 13, 12, { "#", "", "", "" } });
    piece(image, { 0, 20, 10, { "#", "#", "#", "" } });
    piece(image, { 2, 0, 13, { "###", "", "", "" } });
    piece(image, { 5, 3, 13, { "####", "", "", "" } });
    piece(image, { 1, 8, 13, { "##", "", "", "" } });
    piece(image, { 4, 10, 13, { "###", "", "", "" } });
    piece(image, { 6, 14, 13, { "####", "", "", "" } });
    piece(image, { 3, 18, 13, { "###", "", "", "" } });

    // The name, each square a small raised block: gold at the top shading to red, black-edged,
    // with a shadow below and to the right.
    int totalWidth = 0;
    // Each letter adds its width in squares times 4 plus a 3-pixel gap, and the trailing gap is
    // removed afterwards. The widths 6, 6, 7, 6, 6, 4, 6 make 41 squares, so the total is 164 + 18
    // = 182 pixels and left = (197 - 182) / 2 = 7.
    for (const Letter& letter : TitleLetters)
        totalWidth += static_cast<int>(letter.rows[0].size()) * Square + LetterGap;
    totalWidth -= LetterGap;
    const int left = (Width - totalWidth) / 2;
    const int top = 38;
    // Three passes: the shadow, then every square's black rim, then every square's face, so
    // that squares of one letter join without a seam and only the letter's outer edge stays black.
    enum class Pass { Shadow, Rim, Face };
    for (const Pass pass : { Pass::Shadow, Pass::Rim, Pass::Face }) {
        int x0 = left;
        for (const Letter& letter : TitleLetters) {
            for (int row = 0; row < 7; ++row) {
                const std::string_view line = letter.rows[static_cast<size_t>(row)];
                for (int column = 0; column < static_cast<int>(line.size()); ++column) {
                    if (line[static_cast<size_t>(column)] != '#')
                        continue;
                    const int sx = x0 + column * Square;
                    const int sy = top + row * Square;
                    // Each square is visited with a one-pixel border, from -1 to Square. The
                    // shadow and rim passes paint the whole 6 x 6 block, but the face pass paints
                    // only the inner 4 x 4.
                    for (int y = -1; y <= Square; ++y) {
                        for (int x = -1; x <= Square; ++x) {
                            const bool face = x >= 0 && y >= 0 && x < Square && y < Square;
                            switch (pass) {
                            case Pass::Shadow:
                                // The shadow sits 3 pixels down and right, and it is drawn before
                                // any rim so that later rims and faces cover it.
                                image.setPixel(sx + x + 3, sy + y + 3, qRgb(0, 0, 0));
                                break;
                            case Pass::Rim:
                                image.setPixel(sx + x, sy + y, qRgb(0, 0, 0));
                                break;
                            case Pass::Face:
                                if (face) {
                                    // depth counts rows from the letter's top, so the colour bands
                                    // run straight across all letters. Of the 28 rows, 0 to 6 are
                                    // pale gold, 7 to 13 gold, 14 to 20 orange and 21 on red.
                                    const int depth = row * Square + y;
                                    QRgb rgb = depth < 7 ? qRgb(255, 240, 80)
                                        : depth < 14     ? qRgb(255, 200, 0)
                                        : depth < 21     ? qRgb(255, 140, 0)
                                                         : qRgb(230, 60, 0);
                                    image.setPixel(sx + x, sy + y, rgb);
                                }
                                break;
                            }
                        }
                    }
                }
            }
            x0 += static_cast<int>(letter.rows[0].size()) * Square + LetterGap;
        }
    }
    // Bevel the letters as whole shapes: light where the black rim lies above or to the left,
    // dark where it lies below or to the right.
    const QImage faces = image.copy();
    auto isRim = [&faces](int x, int y) { return faces.pixel(x, y) == qRgb(0, 0, 0); };
    auto isFace = [&faces](int x, int y) {
        const QRgb rgb = faces.pixel(x, y);
        // All four face colours pass this test. The deepest, (230, 60, 0), sits exactly on the red
        // and green limits.
        return qRed(rgb) >= 230 && qBlue(rgb) < 100 && qGreen(rgb) >= 60;
    };
    // Only the title's box is scanned. The rim around it, one pixel outside the box, is reached
    // through the neighbour reads.
    for (int y = top; y < top + 7 * Square; ++y) {
        for (int x = left; x < left + totalWidth; ++x) {
            if (!isFace(x, y))
                continue;
            // The upper-left tests come first, so a face pixel with rim on both sides turns light.
            if (isRim(x, y - 1) || isRim(x - 1, y))
                image.setPixel(x, y, qRgb(255, 255, 200));
            else if (isRim(x, y + 1) || isRim(x + 1, y))
                image.setPixel(x, y, qRgb(150, 30, 0));
        }
    }
    // Qt is asked to dither only when the colours outnumber an 8-bit table, and then only by
    // threshold, so flat areas keep solid colours.
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

} // namespace glowerbox
