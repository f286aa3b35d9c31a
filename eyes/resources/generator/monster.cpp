#include "monster.h"

#include "eyecells.h"
#include "eyeframes.h"
#include "outlines.h"
#include "pixelfont.h"
#include "pixelmask.h"
#include "shading.h"

#include <QPolygon>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace glowerbox {

namespace {
constexpr int Width = 192;
constexpr int Height = 220;

template <size_t Count>
PixelMask outlineArea(const std::array<OutlinePoint, Count>& outline)
{
    QPolygon polygon;
    for (const OutlinePoint& point : outline)
        polygon << QPoint(point.x, point.y);
    return PixelMask::fromPolygon(Width, Height, polygon);
}

PixelMask polygonArea(std::initializer_list<QPoint> points)
{
    return PixelMask::fromPolygon(Width, Height, QPolygon(QList<QPoint>(points)));
}

PixelMask ellipseArea(double centreX, double centreY, double radiusX, double radiusY)
{
    return PixelMask::fromEllipse(Width, Height, centreX, centreY, radiusX, radiusY);
}

// ---- Below the chin: the scroll and the two hands holding it ----

constexpr int ScrollTextTop = 184;

void paintScroll(PixelCanvas& canvas, const PixelMask& below, const PixelMask& head)
{
    // The sheet hangs from under the chin; its lower edge is the outline's.
    const PixelMask sheet = below.intersected(polygonArea({ { 36, 140 }, { 152, 140 }, { 152, 219 }, { 36, 219 } }));
    paintSurface(canvas, sheet, { Ink::Black, Ink::Yellow, Ink::White, Ink::Olive, 1, 2, true });
    // The chin overhangs the sheet and shades it.
    const PixelMask chinShadow = sheet.intersected(head.shifted(0, 4)).subtracted(head);
    canvas.paint(chinShadow, [&](int x, int y) -> std::optional<Ink> {
        if (sheet.isEdge(x, y) && !sheet.contains(x, y - 1) && head.contains(x, y - 1))
            return Ink::Olive;
        return (x + y) % 2 == 0 ? Ink::Olive : Ink::Yellow;
    });

    // Rolled ends, each a yellow cylinder lit on its left.
    for (const int left : { 33, 146 }) {
        const PixelMask roll = below.intersected(
            polygonArea({ { left, 150 }, { left + 11, 150 }, { left + 11, 219 }, { left, 219 } }));
        canvas.paint(roll, [&](int x, int y) -> std::optional<Ink> {
            if (roll.isEdge(x, y))
                return Ink::Black;
            const int column = x - left;
            if (column <= 2)
                return column == 2 ? Ink::White : Ink::Yellow;
            if (column >= 8)
                return (x + y) % 2 == 0 || column >= 9 ? Ink::Olive : Ink::Yellow;
            return Ink::Yellow;
        });
    }

    const std::string_view name = "Your Name Here";
    const int textLeft = 95 - pixelTextWidth(name) / 2;
    drawPixelText(canvas, textLeft, ScrollTextTop, name, Ink::Maroon, Ink::Olive);
}

void paintHand(PixelCanvas& canvas, const PixelMask& below, bool leftHand)
{
    // Drawn as the left hand; the right one is its mirror image about column 92.5.
    auto mirrorX = [leftHand](double x) { return leftHand ? x : 185.0 - x; };
    auto at = [&](int x, int y) { return QPoint(static_cast<int>(mirrorX(x)), y); };
    const SurfaceTones skin { Ink::Black, Ink::Green, Ink::Lime, Ink::Black, 1, 2, true, 1 };
    const PixelMask back = below.intersected(polygonArea({ at(0, 145), at(31, 150), at(33, 219), at(0, 219) }));
    paintSurface(canvas, back, skin);

    // Four knobbly fingers curl round the roll toward us, each ending in a hooked claw that
    // digs into the sheet.
    struct Finger {
        int top;
        int length;
    };
    constexpr Finger fingers[] = { { 156, 13 }, { 170, 14 }, { 185, 13 }, { 200, 11 } };
    for (const Finger& finger : fingers) {
        const double middleY = finger.top + 6.0;
        // A rounded oblong: blunt at the tip, not pointed like an ellipse.
        const double centreX = mirrorX(34.0 + finger.length / 2.0 - 6.0);
        const double halfLength = finger.length / 2.0 + 6.0;
        PixelMask shape(Width, Height);
        for (int y = finger.top - 2; y <= finger.top + 14; ++y) {
            for (int x = static_cast<int>(centreX - halfLength) - 1; x <= static_cast<int>(centreX + halfLength) + 1;
                 ++x) {
                const double u = std::abs(x - centreX) / halfLength;
                const double v = std::abs(y - middleY) / 6.6;
                shape.set(x, y, below.contains(x, y) && u * u * u + v * v * v <= 1.0);
            }
        }
        paintSurface(canvas, shape, skin);
        // The first joint: a crease lit on its left.
        for (int y = finger.top + 3; y <= finger.top + 9; ++y) {
            canvas.set(static_cast<int>(mirrorX(30)), y, Ink::Black);
            canvas.set(static_cast<int>(mirrorX(29)), y, Ink::Lime);
        }
        const int tipX = static_cast<int>(mirrorX(34.0 + finger.length));
        const std::vector<std::string_view> claw {
            "kkk....", "kwwkk..", ".kwwsk.", "..kwwsk", "...kwsk", "....kwk", ".....k.",
        };
        if (leftHand) {
            canvas.stamp(tipX - 2, finger.top + 2, claw);
        } else {
            // Mirrored, with the lit side of the claw still toward the light.
            std::vector<std::string> mirrored;
            for (std::string_view row : claw) {
                std::string flipped(row.rbegin(), row.rend());
                for (char& letter : flipped)
                    letter = letter == 's' ? 'w' : letter;
                mirrored.push_back(flipped);
            }
            canvas.stamp(tipX - 4, finger.top + 2, std::vector<std::string_view>(mirrored.begin(), mirrored.end()));
        }
    }
}

// ---- The head ----

void paintHorn(PixelCanvas& canvas, const PixelMask& head, std::initializer_list<QPoint> shape)
{
    const PixelMask horn = head.intersected(polygonArea(shape));
    paintSurface(canvas, horn, { Ink::Black, Ink::Silver, Ink::White, Ink::Grey, 1, 2, false });
    // Growth rings across the horn.
    canvas.paint(horn, [&](int x, int y) -> std::optional<Ink> {
        if (horn.isEdge(x, y))
            return std::nullopt;
        if ((y + x / 4) % 6 == 0)
            return Ink::Grey;
        return std::nullopt;
    });
}

void paintBrows(PixelCanvas& canvas)
{
    // Heavy brows slanting down toward the nose: the glower. They end above the eye cells,
    // whose contents come from the eye frames alone.
    for (const bool left : { true, false }) {
        auto at = [left](int x, int y) { return QPoint(left ? x : 199 - x, y); };
        const PixelMask brow = polygonArea({ at(49, 38), at(53, 32), at(62, 29), at(75, 31), at(88, 35), at(97, 40),
                                             at(98, 47), at(91, 47), at(80, 42), at(66, 39), at(55, 41) });
        paintSurface(canvas, brow, { Ink::Black, Ink::Green, Ink::Lime, Ink::Black, 2, 2, true });
    }
}

void paintWart(PixelCanvas& canvas, int x, int y)
{
    canvas.stamp(x, y,
                 {
                     ".kkk.",
                     "klllk",
                     "klggk",
                     "kggkk",
                     ".kkk.",
                 });
}

constexpr double MouthLeft = 33.0;
constexpr double MouthRight = 168.0;

// The grin between its corners at (33, 121) and (168, 116): a gently sagging upper lip and a
// deep lower one.
double upperLip(double x)
{
    const double t = (x - MouthLeft) / (MouthRight - MouthLeft);
    return 121.0 - 5.0 * t + 8.0 * std::sin(t * std::numbers::pi);
}

double lowerLip(double x)
{
    const double t = (x - MouthLeft) / (MouthRight - MouthLeft);
    return 121.0 - 5.0 * t + 29.0 * std::pow(std::sin(t * std::numbers::pi), 0.8);
}

void paintMouth(PixelCanvas& canvas)
{
    PixelMask mouth(Width, Height);
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            if (x > MouthLeft && x < MouthRight && y >= upperLip(x) && y <= lowerLip(x))
                mouth.set(x, y, true);
        }
    }
    // Inside: dark at the back, a red tongue at the bottom.
    canvas.paint(mouth, [&](int x, int y) -> std::optional<Ink> {
        if (mouth.isEdge(x, y))
            return Ink::Black;
        if (y < upperLip(x) + 4)
            return Ink::Black;
        return Ink::Maroon;
    });
    // The tongue lolls in the lower jaw, lit on its upper left, split by a dark groove.
    const PixelMask tongue = mouth.intersected(ellipseArea(108, 146, 25, 8));
    canvas.paint(tongue, [&](int x, int y) -> std::optional<Ink> {
        if (mouth.isEdge(x, y))
            return std::nullopt;
        if (tongue.isEdge(x, y) && !tongue.contains(x, y - 1))
            return Ink::Black;
        if (x == 108 && y > 141)
            return Ink::Maroon;
        if (!tongue.contains(x + 2, y + 2))
            return Ink::Maroon;
        if ((x == 97 || x == 98) && y == 141)
            return Ink::White;
        return Ink::Red;
    });

    // Teeth: a row of fangs hanging from the upper lip and a shorter row rising from the lower.
    const PixelMask gums = mouth.dilated(1);
    auto tooth = [&](double tipX, double tipY, double rootLeft, double rootRight, bool hanging) {
        PixelMask shape(Width, Height);
        for (int x = static_cast<int>(rootLeft); x <= static_cast<int>(rootRight) + 1; ++x) {
            for (int y = 100; y < Height; ++y) {
                const double root = hanging ? upperLip(x) : lowerLip(x);
                const double t = (x - rootLeft) / (rootRight - rootLeft);
                if (t < 0 || t > 1)
                    continue;
                // Height of the tooth at this column: full under its tip, falling off to the sides.
                const double towardTip = 1.0 - std::abs(x - tipX) / std::max(tipX - rootLeft, rootRight - tipX);
                const double reach = std::abs(tipY - (hanging ? upperLip(tipX) : lowerLip(tipX)))
                        * std::pow(std::max(0.0, towardTip), 0.6)
                    + 1.0;
                const bool inside = hanging ? (y >= root - 1 && y <= root + reach)
                                            : (y <= root + 1 && y >= root - reach);
                if (inside && gums.contains(x, y))
                    shape.set(x, y, true);
            }
        }
        paintSurface(canvas, shape, { Ink::Black, Ink::White, Ink::White, Ink::Silver, 1, 2, false });
    };
    for (double x = 37; x + 9 <= 166; x += 10) {
        const bool fang = x < 45 || x > 150;
        const double length = fang ? 11.0 : 8.0;
        tooth(x + 4.5, upperLip(x + 4.5) + length, x, x + 9, true);
    }
    for (double x = 48; x + 9 <= 156; x += 10) {
        tooth(x + 4.5, lowerLip(x + 4.5) - 6.0, x, x + 9, false);
    }
    // The lower lip catches the light.
    for (int x = static_cast<int>(MouthLeft) + 4; x < MouthRight - 4; ++x)
        canvas.set(x, static_cast<int>(std::floor(lowerLip(x))) + 2, Ink::Lime);
}

void paintFaceDetails(PixelCanvas& canvas)
{
    paintBrows(canvas);
    paintWart(canvas, 70, 24);
    paintWart(canvas, 122, 28);
    paintWart(canvas, 155, 56);
    paintWart(canvas, 14, 110);
    paintWart(canvas, 178, 122);
    paintWart(canvas, 42, 70);

    // Nostrils just above the grin.
    canvas.stamp(87, 113,
                 {
                     "..ll........ll..",
                     ".lkkkl....lkkkl.",
                     "lkkmmk....kmmkkl",
                     ".kkkk......kkkk.",
                 });

    // Creases round the mouth corners, pushed out by the grin.
    canvas.stamp(24, 110,
                 {
                     "...k",
                     "..kl",
                     ".kl.",
                     ".kl.",
                     "kl..",
                     "kl..",
                     "kl..",
                     "kl..",
                     ".kl.",
                     ".kl.",
                     "..kl",
                     "...k",
                 });
    canvas.stamp(170, 104,
                 {
                     "k...",
                     "lk..",
                     ".lk.",
                     ".lk.",
                     "..lk",
                     "..lk",
                     "..lk",
                     "..lk",
                     ".lk.",
                     ".lk.",
                     "lk..",
                     "k...",
                 });
    // The bulging cheeks catch the light.
    paintChecker(canvas, ellipseArea(22, 98, 6, 4), Ink::Lime);
    paintChecker(canvas, ellipseArea(170, 96, 6, 4), Ink::Lime);
    paintMouth(canvas);
}

void paintEyes(PixelCanvas& canvas)
{
    using namespace EyeCells;
    const PixelCanvas eye = paintRestingEye();
    for (const int cellLeft : { LeftCellLeft, RightCellLeft })
        canvas.copyFrom(eye, FirstShownColumn, 0, CellWidth, CellHeight, cellLeft, CellTop);
}
} // namespace

PixelCanvas paintMonster()
{
    PixelCanvas canvas(Width, Height, Ink::Black);
    const PixelMask head = outlineArea(HeadShape);
    const PixelMask plate = outlineArea(PlateShape);
    const PixelMask below = plate.subtracted(head);

    paintScroll(canvas, below, head);
    paintHand(canvas, below, true);
    paintHand(canvas, below, false);

    paintSurface(canvas, head, { Ink::Black, Ink::Green, Ink::Lime, Ink::Black, 1, 4, true, 2 });
    paintHorn(canvas, head,
              { { 25, -1 }, { 45, -1 }, { 45, 14 }, { 49, 20 }, { 44, 25 }, { 36, 28 }, { 30, 28 }, { 25, 26 } });
    paintHorn(
        canvas, head,
        { { 126, 16 }, { 132, 14 }, { 140, -1 }, { 150, -1 }, { 150, 29 }, { 144, 28 }, { 130, 21 }, { 126, 19 } });
    // Stubby horns at the two notches of the outline, where ears would be.
    paintHorn(canvas, head, { { 20, 37 }, { 34, 37 }, { 33, 50 }, { 23, 52 } });
    paintHorn(canvas, head, { { 158, 17 }, { 170, 17 }, { 168, 44 }, { 159, 40 } });
    paintFaceDetails(canvas);
    paintEyes(canvas);
    // Nothing of the painting may spill past the window's shape.
    canvas.paint(PixelMask::fromRect(Width, Height, 0, 0, Width - 1, Height - 1).subtracted(plate),
                 [](int, int) { return Ink::Black; });
    return canvas;
}

} // namespace glowerbox
