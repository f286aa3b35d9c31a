/*
 * Paints the About banner by looking up each letter of the name in a table of hand-drawn stroke
 * paths and stroking them without antialiasing into a transparent mask. A grey image is then
 * coloured from that mask. The letters are laid side by side by their advances, and one shared
 * transform stretches, slants and squashes them, with the run centred. Each inked pixel becomes
 * lit, deep or plain blue depending on which neighbours are inked. An uninked pixel with an inked
 * one two up and two left becomes shadow. Only the eight letters in the table can be drawn.
 */
#include "banner.h"

#include <QPainter>
#include <QPainterPath>

#include <map>

namespace aphorel {

namespace {
constexpr int Width = 242;
constexpr int Height = 27;
constexpr QRgb Grey = qRgb(192, 192, 192);
constexpr QRgb Shadow = qRgb(128, 128, 128);
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb DeepBlue = qRgb(0, 0, 128);
constexpr QRgb LitBlue = qRgb(96, 96, 255);

// One letter as pen strokes in its own units: baseline at y = 0, capitals 19 high, small
// letters 13; `advance` is the width the letter takes before the next one.
struct Letter {
    QPainterPath strokes;
    double advance;
};

std::map<QChar, Letter> letters()
{
    std::map<QChar, Letter> table;
    {
        QPainterPath k;
        k.moveTo(1.5, -19);
        k.lineTo(1.5, 0);
        k.moveTo(12, -19);
        k.lineTo(3, -8);
        k.moveTo(5.5, -10.5);
        k.lineTo(12.5, 0);
        table[QLatin1Char('K')] = { k, 15 };
    }
    {
        QPainterPath e;
        e.moveTo(1, -6.5);
        e.lineTo(9.5, -6.5);
        // The arc starts at angle 0 and sweeps 300 degrees counter-clockwise, leaving the e's gap
        // at its lower right; arcTo also draws the line from the bar's end to the arc's start.
        e.arcTo(QRectF(0.5, -13, 9.5, 13), 0, 300);
        table[QLatin1Char('e')] = { e, 12 };
    }
    {
        QPainterPath s;
        s.moveTo(8.5, -11);
        s.cubicTo(7, -13.5, 1, -13.5, 1, -10);
        s.cubicTo(1, -7, 8.5, -7.5, 8.5, -3.5);
        s.cubicTo(8.5, 0.5, 2, 0.5, 0.5, -2);
        table[QLatin1Char('s')] = { s, 11 };
    }
    {
        QPainterPath t;
        t.moveTo(3.5, -17);
        t.lineTo(3.5, -3);
        t.cubicTo(3.5, -0.5, 5.5, 0, 7.5, -0.5);
        t.moveTo(0, -13);
        t.lineTo(7.5, -13);
        table[QLatin1Char('t')] = { t, 9.5 };
    }
    {
        QPainterPath r;
        r.moveTo(1.5, -13);
        r.lineTo(1.5, 0);
        r.moveTo(1.5, -8.5);
        r.cubicTo(2.5, -12.5, 5.5, -13.5, 8.5, -12.5);
        table[QLatin1Char('r')] = { r, 9.5 };
    }
    {
        QPainterPath o;
        o.addEllipse(QRectF(0.5, -13, 10, 13));
        table[QLatin1Char('o')] = { o, 12.5 };
    }
    {
        QPainterPath v;
        v.moveTo(0.5, -13);
        v.lineTo(5.5, 0);
        v.lineTo(10.5, -13);
        table[QLatin1Char('v')] = { v, 12 };
    }
    {
        QPainterPath a;
        a.addEllipse(QRectF(0.5, -13, 8.5, 13));
        a.moveTo(9, -13);
        a.lineTo(9, 0);
        table[QLatin1Char('a')] = { a, 12 };
    }
    return table;
}
} // namespace

std::optional<QImage> paintBanner(const QString& makerName)
{
    const std::map<QChar, Letter> table = letters();
    double textWidth = 0;
    for (const QChar letter : makerName) {
        const auto found = table.find(letter);
        // Any letter outside the table, a space included, fails the whole banner.
        if (found == table.end())
            return std::nullopt;
        textWidth += found->second.advance;
    }

    // Stretched wide, slanted, and stroked with a square pen, without smoothing: every pixel
    // is either letter or background.
    constexpr double Stretch = 1.8;
    constexpr double Slant = 0.26;
    constexpr int Baseline = 20;
    constexpr double Squash = 0.92;
    QImage ink(Width, Height, QImage::Format_ARGB32);
    ink.fill(Qt::transparent);
    {
        QPainter painter(&ink);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Centring splits the spare width evenly, counting the stretched advances plus what the
        // slant adds over a capital's 19 units. For "Kes", advances 38 give (242 - 68.4 - 4.94) /
        // 2 ≈ 84.3.
        const double left = (Width - textWidth * Stretch - Slant * 19) / 2.0;
        // Letter units (u, v) map to x = 1.8u - 0.2392v + left + 2.47 and y = 0.92v + 20. Because
        // v is negative above the baseline, the tops lean right.
        QTransform transform(Stretch, 0, -Slant * Squash, Squash, left + Slant * 19 * 0.5, Baseline);
        double x = 0;
        for (const QChar letter : makerName) {
            const Letter& shape = table.at(letter);
            // Each letter is shifted by its running advance in letter units before the shared
            // transform, so the spacing is stretched along with the strokes.
            painter.setTransform(QTransform::fromTranslate(x, 0) * transform);
            painter.setPen(QPen(Qt::black, 3.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(shape.strokes);
            x += shape.advance;
        }
    }

    // Positions outside the image count as background, so pixels at the image edge still get rims.
    auto inked = [&ink](int x, int y) {
        return x >= 0 && y >= 0 && x < Width && y < Height && qAlpha(ink.pixel(x, y)) != 0;
    };
    QImage banner(Width, Height, QImage::Format_RGB888);
    banner.fill(Grey);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (inked(x, y)) {
                // Light from the upper left: lit top-left rims, deep blue lower-right rims.
                if (!inked(x - 1, y) || !inked(x, y - 1))
                    banner.setPixel(x, y, LitBlue);
                else if (!inked(x + 1, y) || !inked(x, y + 1))
                    banner.setPixel(x, y, DeepBlue);
                else
                    banner.setPixel(x, y, Blue);
            } else if (inked(x - 2, y - 2)) {
                banner.setPixel(x, y, Shadow);
            }
        }
    }
    return banner;
}

} // namespace aphorel
