/*
 * Stores a picture as a row-major grid of Ink values. Every drawing call goes through set, which
 * silently drops pixels outside the grid, so shapes may run off the edges. at mirrors this by
 * returning Clear for reads outside the grid, which lets copyFrom read from partly outside a
 * source. Masks choose the pixels that paint and fill touch, and toImage turns the grid into an
 * 8-bit indexed QImage whose colour indices are the Ink values.
 */
#include "pixelcanvas.h"

#include "pixelmask.h"

#include <algorithm>
#include <cstdlib>

namespace glowerbox {

PixelCanvas::PixelCanvas(int width, int height, Ink background)
    : m_width(width)
    , m_height(height)
    , m_pixels(static_cast<size_t>(width * height), background)
{
}

Ink PixelCanvas::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Ink::Clear;
    return m_pixels[static_cast<size_t>(y * m_width + x)];
}

void PixelCanvas::set(int x, int y, Ink ink)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<size_t>(y * m_width + x)] = ink;
}

void PixelCanvas::fill(const PixelMask& area, Ink ink)
{
    paint(area, [ink](int, int) { return ink; });
}

// Scans the whole canvas row by row and calls choose only for pixels inside the mask. Returning
// nullopt leaves that pixel as it was.
void PixelCanvas::paint(const PixelMask& area, const std::function<std::optional<Ink>(int x, int y)>& choose)
{
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (!area.contains(x, y))
                continue;
            if (const std::optional<Ink> ink = choose(x, y))
                set(x, y, *ink);
        }
    }
}

// Both corners are inclusive, so fillRect(2, 2, 29, 29) covers 28 x 28 pixels; a left greater than
// right draws nothing.
void PixelCanvas::fillRect(int left, int top, int right, int bottom, Ink ink)
{
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            set(x, y, ink);
    }
}

// Integer Bresenham line with both end points drawn. error balances dx against the negative dy,
// and each step advances x, y or both. For (3, 3) to (27, 3), error stays 24, so only x advances.
void PixelCanvas::line(int x0, int y0, int x1, int y1, Ink ink)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set(x0, y0, ink);
        if (x0 == x1 && y0 == y1)
            return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

void PixelCanvas::stamp(int x, int y, std::initializer_list<std::string_view> rows)
{
    stamp(x, y, std::vector<std::string_view>(rows));
}

// Rows may differ in length. Row n goes to line y + n, starting at column x.
void PixelCanvas::stamp(int x, int y, const std::vector<std::string_view>& rows)
{
    int row = 0;
    for (std::string_view text : rows) {
        for (int column = 0; column < static_cast<int>(text.size()); ++column) {
            Ink ink;
            if (inkFromLetter(text[static_cast<size_t>(column)], ink))
                set(x + column, y + row, ink);
        }
        ++row;
    }
}

void PixelCanvas::copyFrom(const PixelCanvas& source, int sourceX, int sourceY, int width, int height, int x, int y)
{
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            set(x + column, y + row, source.at(sourceX + column, sourceY + row));
    }
}

QImage PixelCanvas::toImage() const
{
    QImage image(m_width, m_height, QImage::Format_Indexed8);
    // Only pictures with see-through pixels carry the see-through entry, so the others load
    // as plain opaque pictures.
    const bool seeThrough = std::find(m_pixels.begin(), m_pixels.end(), Ink::Clear) != m_pixels.end();
    QList<QRgb> table;
    // Clear is the last enumerator, so each index still equals its enum value. Without any Clear
    // pixel, index 16 is never written and the 16-entry table is enough.
    for (int index = 0; index < (seeThrough ? InkCount : InkCount - 1); ++index)
        table.append(inkRgb(static_cast<Ink>(index)));
    image.setColorTable(table);
    for (int y = 0; y < m_height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < m_width; ++x)
            line[x] = static_cast<uchar>(at(x, y));
    }
    return image;
}

bool PixelCanvas::save(const QString& path) const
{
    // Writes a PNG and returns QImage::save's result; this is the same call main makes on its own.
    return toImage().save(path, "PNG");
}

} // namespace glowerbox
