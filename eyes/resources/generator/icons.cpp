/*
 * Draws the program's icons at 16 or 32 pixels on a see-through canvas, picking a separate drawing
 * for each size by testing size > 16. The large versions start from ellipse masks shaded through
 * paintSurface, then add detail with stamped string art or per-pixel paint callbacks. The small
 * versions are mostly hand-placed string art. Each layer overwrites the pixels beneath it, so the
 * order of calls inside each function decides what shows.
 */
#include "icons.h"

#include "pixelmask.h"
#include "shading.h"

#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace glowerbox {

namespace {
// Paints one red ball centred at (centreX, centreY), then a gleam and a pupil stamped relative to
// the floored centre. pupilDx and pupilDy move only the pupil, so the two eyes of an icon can look
// in slightly different directions.
void paintRedEyeball(PixelCanvas& icon, double centreX, double centreY, double radius, int pupilDx, int pupilDy)
{
    const int size = icon.width();
    const PixelMask ball = PixelMask::fromEllipse(size, size, centreX, centreY, radius, radius);
    paintSurface(icon, ball, { Ink::Black, Ink::Red, Ink::Red, Ink::Maroon, 0, size > 16 ? 3 : 1, size > 16 });
    // Flooring turns the half-pixel centres the callers pass into a whole pixel to stamp from:
    // centre (9.5, 17.5) gives x = 9, y = 17, so the gleam's top-left lands at (3, 11) and, with
    // offset (1, 1), the pupil's at (8, 16).
    const int x = static_cast<int>(std::floor(centreX));
    const int y = static_cast<int>(std::floor(centreY));
    if (size > 16) {
        // A yellow gleam up and to the left, a black pupil with its own glint.
        icon.stamp(x - 6, y - 6,
                   {
                       ".yyy",
                       "ywyy",
                       "yyy.",
                       "yy..",
                   });
        // The pupil is stamped after the gleam, so it covers any gleam pixels they share.
        icon.stamp(x - 2 + pupilDx, y - 2 + pupilDy,
                   {
                       ".kkk.",
                       "kwkkk",
                       "kkkkk",
                       "kkkkk",
                       ".kkk.",
                   });
    } else {
        icon.stamp(x - 3, y - 3,
                   {
                       "yy",
                       "yw",
                   });
        // The small pupil is a 2 x 2 block whose top-left corner sits at the centre plus the
        // offset.
        icon.stamp(x + pupilDx, y + pupilDy,
                   {
                       "kk",
                       "kk",
                   });
    }
}
} // namespace

PixelCanvas paintEyesIcon(int size)
{
    PixelCanvas icon(size, size, Ink::Clear);
    if (size > 16) {
        // The right eyeball is painted second, so where the two 8.8-radius discs overlap (their
        // centres are about 12.4 pixels apart) it covers the left one.
        paintRedEyeball(icon, 9.5, 17.5, 8.8, 1, 1);
        paintRedEyeball(icon, 21.5, 14.5, 8.8, 0, 1);
    } else {
        // At 16 pixels the two eyeballs touch rather than overlap, so each stays round.
        const std::vector<std::string_view> eyeball {
            "..kkkk..", ".kyyrrk.", "kywyrrrk", "kyyrrrrk", "krrrkkrk", "krrrkkmk", ".krmmmk.", "..kkkk..",
        };
        // The two 8 x 8 copies span columns 0..7 and 8..15. The right copy is raised two rows, to
        // rows 3..10 against 5..12, and the '.' corners keep the background clear.
        icon.stamp(0, 5, eyeball);
        icon.stamp(8, 3, eyeball);
    }
    return icon;
}

PixelCanvas paintFloppyIcon(int size)
{
    PixelCanvas icon(size, size, Ink::Clear);
    if (size > 16) {
        // A 3.5-inch disk: navy case, sliding metal shutter at the top, paper label below.
        icon.fillRect(2, 2, 29, 29, Ink::Black);
        icon.fillRect(3, 3, 28, 28, Ink::Navy);
        icon.line(3, 3, 27, 3, Ink::Blue);
        icon.line(3, 3, 3, 28, Ink::Blue);
        // Clearing three corner pixels and blackening the diagonal beside them cuts off the case's
        // top-right corner.
        icon.set(29, 2, Ink::Clear);
        icon.set(28, 2, Ink::Clear);
        icon.set(29, 3, Ink::Clear);
        icon.set(27, 2, Ink::Black);
        icon.set(28, 3, Ink::Black);
        icon.set(29, 4, Ink::Black);
        // Shutter.
        icon.fillRect(9, 2, 22, 12, Ink::Black);
        icon.fillRect(10, 2, 21, 11, Ink::Silver);
        icon.line(10, 2, 10, 11, Ink::White);
        icon.line(21, 3, 21, 11, Ink::Grey);
        icon.line(11, 11, 21, 11, Ink::Grey);
        icon.fillRect(16, 4, 18, 9, Ink::Navy);
        icon.line(16, 4, 18, 4, Ink::Black);
        // Label with a few written lines.
        icon.fillRect(6, 15, 25, 29, Ink::Black);
        icon.fillRect(7, 16, 24, 29, Ink::White);
        icon.line(24, 17, 24, 29, Ink::Silver);
        // The first written line is then partly overwritten in red, so these two steps must stay
        // in this order.
        for (const int y : { 19, 22, 25 })
            icon.line(9, y, 22, y, Ink::Blue);
        icon.line(9, 19, 14, 19, Ink::Red);
        // Write-protect hole and hub slot.
        icon.fillRect(4, 25, 5, 27, Ink::Black);
    } else {
        // One 16 x 16 stamp covers the whole small icon, and each '.' keeps the clear background.
        icon.stamp(0, 0,
                   {
                       "................",
                       ".kkkkkkkkkkkkk..",
                       ".kbbkssssskbbbk.",
                       ".kbnkwssnskbnnnk",
                       ".kbnkwssnskbnnnk",
                       ".kbnkweeeekbnnnk",
                       ".kbnnkkkkkknnnnk",
                       ".kbnnnnnnnnnnnnk",
                       ".kbnkkkkkkkkknnk",
                       ".kbnkwwwwwwwsknk",
                       ".kbnkwrrrwwwsknk",
                       ".kbnkwwwwwwwsknk",
                       ".kbnkwbbbbbwsknk",
                       ".kkkkwwwwwwwsknk",
                       ".kknkwwwwwwwsknk",
                       ".kkkkkkkkkkkkkkk",
                   });
    }
    return icon;
}

PixelCanvas paintCompactDiscIcon(int size)
{
    PixelCanvas icon(size, size, Ink::Clear);
    // For even sizes the centre falls between pixels, 15.5 at 32 and 7.5 at 16, so the disc is
    // symmetric about the icon's middle.
    const double centre = (size - 1) / 2.0;
    const double radius = size > 16 ? 14.6 : 7.4;
    const double hub = size > 16 ? 5.2 : 2.6;
    const double hole = size > 16 ? 2.0 : 1.0;
    const PixelMask disc = PixelMask::fromEllipse(size, size, centre, centre, radius, radius);
    paintSurface(icon, disc, { Ink::Black, Ink::Silver, Ink::White, Ink::Grey, 1, size > 16 ? 2 : 1, false });
    // The rainbow sheen of the data side, in two opposite fans.
    icon.paint(disc, [&](int x, int y) -> std::optional<Ink> {
        if (disc.isEdge(x, y))
            return std::nullopt;
        const double dx = x - centre;
        const double dy = y - centre;
        const double distance = std::hypot(dx, dy);
        // Only the ring between just outside the hub and 1.5 pixels inside the rim gets the sheen.
        // At size 32 that is distances between 6.0 and 13.1.
        if (distance <= hub + 0.8 || distance >= radius - 1.5)
            return std::nullopt;
        const double angle = std::atan2(dy, dx);
        // The angular distance to the nearer of two fan directions, -2.2 and 0.95 radians, which
        // lie about pi apart. Pixels more than 0.45 off both fans keep the disc's shading.
        const double fromFan = std::min(std::abs(angle + 2.2), std::abs(angle - 0.95));
        if (fromFan > 0.45)
            return std::nullopt;
        // Bands cycle aqua, fuchsia, yellow outward. At 32 each band is 2 pixels wide: distance
        // 8.0 gives 4 % 3 = 1, fuchsia. At 16 each band is about 1.1 pixels wide.
        const int band = static_cast<int>(distance * (size > 16 ? 0.5 : 0.9)) % 3;
        switch (band) {
        case 0:
            return Ink::Aqua;
        case 1:
            return Ink::Fuchsia;
        default:
            return Ink::Yellow;
        }
    });
    // The hub is painted after the sheen and covers its inner part: a grey rim around a white
    // centre.
    const PixelMask hubRing = PixelMask::fromEllipse(size, size, centre, centre, hub, hub);
    icon.paint(hubRing, [&](int x, int y) -> std::optional<Ink> {
        if (hubRing.isEdge(x, y))
            return Ink::Grey;
        return Ink::White;
    });
    // A grey ring 0.9 pixels wider than the hole is filled first, then the hole is cleared back to
    // see-through, which leaves only the ring grey.
    const PixelMask holeArea = PixelMask::fromEllipse(size, size, centre, centre, hole + 0.9, hole + 0.9);
    icon.fill(holeArea, Ink::Grey);
    icon.fill(PixelMask::fromEllipse(size, size, centre, centre, hole, hole), Ink::Clear);
    return icon;
}

} // namespace glowerbox
