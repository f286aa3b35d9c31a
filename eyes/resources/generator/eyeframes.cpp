#include "eyeframes.h"

#include "eyecells.h"
#include "shading.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace glowerbox {

using namespace EyeCells;

namespace {
// An opening is an ellipse cut by a straight upper and lower lid; slopes are pixels of rise
// per column measured from the eye's middle column, positive going down to the right.
struct OpeningShape {
    double centreX;
    double centreY;
    double radiusX;
    double radiusY;
    double upperLid;
    double upperSlope;
    double lowerLid;
    double lowerSlope;
};

// Gazes 0..3 look right; 4..7 are their mirror images. Up (0) opens wide, down (3) narrows
// under a heavy lid, and the side gazes tilt toward where they look.
constexpr std::array<OpeningShape, 4> RightwardShapes { {
    { 32.0, 30.5, 12.6, 16.4, 14.0, -0.22, 44.0, 0.0 },
    { 32.0, 31.5, 13.0, 15.0, 19.0, -0.30, 44.5, -0.15 },
    { 32.0, 32.5, 13.0, 15.0, 21.0, 0.18, 49.0, 0.0 },
    { 31.5, 33.5, 12.6, 14.0, 27.0, 0.12, 49.0, 0.0 },
} };

constexpr OpeningShape RestingShape { 31.0, 32.5, 12.6, 15.0, 21.0, 0.0, 49.0, 0.0 };

PixelMask openingFrom(const OpeningShape& shape, bool mirrored)
{
    PixelMask mask(FrameSize, FrameSize);
    for (int y = 0; y < FrameSize; ++y) {
        for (int x = 0; x < FrameSize; ++x) {
            // Mirroring about column 31 keeps a mirrored opening inside columns 17..45.
            const double column = mirrored ? 2 * EyeCentreX - x : x;
            const double u = (column - shape.centreX) / shape.radiusX;
            const double v = (y - shape.centreY) / shape.radiusY;
            const double across = column - EyeCentreX;
            const bool inside = u * u + v * v <= 1.0 && y >= shape.upperLid + shape.upperSlope * across
                && y <= shape.lowerLid + shape.lowerSlope * across;
            mask.set(x, y, inside);
        }
    }
    return mask;
}

PixelMask eyeDome()
{
    return PixelMask::fromEllipse(FrameSize, FrameSize, 31.0, 31.5, 17.5, 20.5);
}
} // namespace

PixelMask eyeOpening(int gaze)
{
    if (gaze < 4)
        return openingFrom(RightwardShapes[static_cast<size_t>(gaze)], false);
    return openingFrom(RightwardShapes[static_cast<size_t>(7 - gaze)], true);
}

PixelMask restingEyeOpening()
{
    return openingFrom(RestingShape, false);
}

PixelCanvas paintEyeFace()
{
    PixelCanvas face(FrameSize, FrameSize, Ink::Green);
    const PixelMask dome = eyeDome();
    // The bulge casts its shadow down and to the right onto the cheek.
    const PixelMask castShadow = dome.shifted(2, 2).subtracted(dome);
    paintChecker(face, castShadow, Ink::Black);
    paintSurface(face, dome, { Ink::Black, Ink::Green, Ink::Lime, Ink::Black, 2, 3, true });
    return face;
}

void paintLidsAround(PixelCanvas& frame, const PixelMask& opening)
{
    const PixelMask dome = eyeDome();
    const PixelMask rim = opening.dilated(1).subtracted(opening);
    // The upper lid hangs two pixels thick over the eyeball.
    const PixelMask upperRim = opening.shifted(0, -2).united(opening.shifted(0, -1)).subtracted(opening);
    const PixelMask lowerLidEdge = opening.shifted(0, 2).subtracted(opening).subtracted(rim);
    const PixelMask crease = opening.shifted(0, -5).subtracted(opening.shifted(0, -4)).subtracted(opening);
    const PixelMask lidHighlight = opening.shifted(0, -4).subtracted(opening.shifted(0, -3)).subtracted(opening);

    frame.paint(dome, [&](int x, int y) -> std::optional<Ink> {
        if (dome.isEdge(x, y))
            return std::nullopt;
        if (rim.contains(x, y) || upperRim.contains(x, y))
            return Ink::Black;
        if (lowerLidEdge.contains(x, y))
            return Ink::Lime;
        if (crease.contains(x, y) && !dome.isEdge(x, y - 1))
            return Ink::Black;
        if (lidHighlight.contains(x, y))
            return Ink::Lime;
        return std::nullopt;
    });
}

PixelCanvas paintEyeball()
{
    PixelCanvas ball(FrameSize, FrameSize, Ink::Yellow);
    const double centreX = EyeCentreX;
    const double centreY = EyeCentreY;

    // The white of the eye, lit from the upper left, darkening toward its lower-right limb.
    for (int y = 0; y < FrameSize; ++y) {
        for (int x = 0; x < FrameSize; ++x) {
            const double fromLight = std::hypot(x - (centreX - 4), y - (centreY - 4));
            if (fromLight > 29.0)
                ball.set(x, y, Ink::Olive);
            else if (fromLight > 25.0 && (x + y) % 2 == 0)
                ball.set(x, y, Ink::Olive);
        }
    }

    // Veins creep in from the rim toward the iris, each wandering a little and forking once.
    struct Vein {
        double angle;
        double length;
        double bend;
    };
    constexpr std::array<Vein, 10> veins { {
        { 0.30, 15, 1.0 },
        { 0.95, 12, -1.0 },
        { 1.60, 15, 1.0 },
        { 2.20, 13, -1.0 },
        { 2.85, 16, 1.0 },
        { 3.45, 12, -1.0 },
        { 4.05, 15, 1.0 },
        { 4.70, 12, -1.0 },
        { 5.30, 15, 1.0 },
        { 5.85, 11, -1.0 },
    } };
    constexpr double Outer = 27.0;
    auto pointOnVein = [&](const Vein& vein, double radius) {
        const double wander = vein.bend * 0.22 * std::sin((Outer - radius) * 0.35);
        const double angle = vein.angle + wander;
        return std::pair { static_cast<int>(std::lround(centreX + std::cos(angle) * radius)),
                           static_cast<int>(std::lround(centreY + std::sin(angle) * radius)) };
    };
    for (const Vein& vein : veins) {
        auto previous = pointOnVein(vein, Outer);
        for (double radius = Outer - 1; radius >= Outer - vein.length; radius -= 1.0) {
            const auto next = pointOnVein(vein, radius);
            ball.line(previous.first, previous.second, next.first, next.second, Ink::Red);
            previous = next;
        }
        // A short fork from the vein's outer half.
        const double forkRadius = Outer - vein.length * 0.4;
        const auto fork = pointOnVein(vein, forkRadius);
        const double tipAngle = vein.angle - vein.bend * 0.30;
        ball.line(fork.first, fork.second,
                  static_cast<int>(std::lround(centreX + std::cos(tipAngle) * (forkRadius - 4))),
                  static_cast<int>(std::lround(centreY + std::sin(tipAngle) * (forkRadius - 4))), Ink::Red);
    }

    // The iris: a maroon ring round a red disc, a black pupil and the glints of the light.
    for (int y = 0; y < FrameSize; ++y) {
        for (int x = 0; x < FrameSize; ++x) {
            const double distance = std::hypot(x - centreX, y - centreY);
            if (distance <= 4.0)
                ball.set(x, y, Ink::Black);
            else if (distance <= 7.0)
                ball.set(x, y, (x - centreX) + (y - centreY) > 3.0 ? Ink::Maroon : Ink::Red);
            else if (distance <= 8.2)
                ball.set(x, y, Ink::Maroon);
        }
    }
    ball.stamp(static_cast<int>(centreX) - 4, static_cast<int>(centreY) - 4,
               {
                   "ww",
                   "ww",
               });
    ball.set(static_cast<int>(centreX) + 3, static_cast<int>(centreY) + 2, Ink::White);
    return ball;
}

PixelCanvas paintClosedEye()
{
    PixelCanvas frame = paintEyeFace();
    const PixelMask dome = eyeDome();
    // The lids meet in a seam sagging a little below the middle: a thick dark line with the
    // lashes of the heavy upper lid hanging over it and the lower lid catching the light.
    auto paint = [&](int x, int y, Ink ink) {
        if (dome.contains(x, y) && !dome.isEdge(x, y))
            frame.set(x, y, ink);
    };
    for (int x = 15; x <= 47; ++x) {
        const double t = (x - 15) / 32.0;
        const int seam = 33 + static_cast<int>(std::lround(6.0 * std::sin(t * std::numbers::pi)));
        paint(x, seam, Ink::Black);
        paint(x, seam + 1, Ink::Black);
        paint(x, seam + 2, Ink::Lime);
        // The fold of the upper lid, lit from above.
        paint(x, seam - 5, Ink::Lime);
        paint(x, seam - 6, Ink::Black);
        if (x % 5 == 2 && t > 0.12 && t < 0.88) {
            paint(x, seam + 2, Ink::Black);
            paint(x - 1, seam + 3, Ink::Black);
        }
    }
    return frame;
}

PixelCanvas paintRestingEye()
{
    PixelCanvas frame = paintEyeFace();
    const PixelMask opening = restingEyeOpening();
    paintLidsAround(frame, opening);
    const PixelCanvas ball = paintEyeball();
    frame.paint(opening, [&ball](int x, int y) { return ball.at(x, y); });
    return frame;
}

PixelCanvas paintMaskStrip()
{
    PixelCanvas strip(GazeCount * FrameSize, FrameSize, Ink::Black);
    for (int gaze = 0; gaze < GazeCount; ++gaze) {
        const PixelMask opening = eyeOpening(gaze);
        for (int y = 0; y < FrameSize; ++y) {
            for (int x = 0; x < FrameSize; ++x) {
                if (opening.contains(x, y))
                    strip.set(gaze * FrameSize + x, y, Ink::White);
            }
        }
    }
    return strip;
}

PixelCanvas paintSurroundStrip()
{
    PixelCanvas strip(GazeCount * FrameSize, FrameSize, Ink::Black);
    for (int gaze = 0; gaze < GazeCount; ++gaze) {
        PixelCanvas frame = paintEyeFace();
        const PixelMask opening = eyeOpening(gaze);
        paintLidsAround(frame, opening);
        frame.fill(opening, Ink::Black);
        strip.copyFrom(frame, 0, 0, FrameSize, FrameSize, gaze * FrameSize, 0);
    }
    return strip;
}

} // namespace glowerbox
