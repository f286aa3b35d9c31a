/*
 * Holds a set of pixels as one byte per pixel in row-major order, with builders from a polygon,
 * ellipse or rectangle and set operations that each return a new mask. All reads and writes go
 * through contains and set, which treat coordinates beyond the width and height as outside and
 * ignore writes there, so shapes may overhang the picture and get clipped. The binary operations
 * walk this mask's size and read the other mask through contains, so masks of different sizes
 * combine without indexing past either one.
 */
#include "pixelmask.h"

#include <QPolygon>
#include <QRegion>

#include <algorithm>

namespace glowerbox {

PixelMask::PixelMask(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_inside(static_cast<size_t>(width * height), 0)
{
}

PixelMask PixelMask::fromPolygon(int width, int height, const QPolygon& polygon)
{
    PixelMask mask(width, height);
    // Qt splits the filled polygon into rectangles whose right and bottom edges are inclusive,
    // hence the <= in both loops.
    const QRegion region(polygon, Qt::WindingFill);
    for (const QRect& rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                mask.set(x, y, true);
        }
    }
    return mask;
}

PixelMask PixelMask::fromEllipse(int width, int height, double centreX, double centreY, double radiusX, double radiusY)
{
    PixelMask mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = (x - centreX) / radiusX;
            const double v = (y - centreY) / radiusY;
            // A pixel is inside when its normalised distance from the centre is at most 1.
            // Example: centre (10, 10) with radii 4 and 2: (14, 10) gives 1 + 0 = 1, inside; (14,
            // 11) gives 1 + 0.25 = 1.25, outside.
            mask.set(x, y, u * u + v * v <= 1.0);
        }
    }
    return mask;
}

PixelMask PixelMask::fromRect(int width, int height, int left, int top, int right, int bottom)
{
    PixelMask mask(width, height);
    // Right and bottom are inclusive: left 2, right 4 marks three columns.
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            mask.set(x, y, true);
    }
    return mask;
}

bool PixelMask::contains(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    return m_inside[static_cast<size_t>(y * m_width + x)] != 0;
}

void PixelMask::set(int x, int y, bool inside)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_inside[static_cast<size_t>(y * m_width + x)] = inside ? 1 : 0;
}

PixelMask PixelMask::united(const PixelMask& other) const
{
    PixelMask result = *this;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (other.contains(x, y))
                result.set(x, y, true);
        }
    }
    return result;
}

PixelMask PixelMask::intersected(const PixelMask& other) const
{
    PixelMask result = *this;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (!other.contains(x, y))
                result.set(x, y, false);
        }
    }
    return result;
}

PixelMask PixelMask::subtracted(const PixelMask& other) const
{
    PixelMask result = *this;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (other.contains(x, y))
                result.set(x, y, false);
        }
    }
    return result;
}

PixelMask PixelMask::shifted(int dx, int dy) const
{
    PixelMask result(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        // Each result pixel takes the source pixel (dx, dy) back, so the content moves by (+dx,
        // +dy) and whatever slides past an edge is lost.
        for (int x = 0; x < m_width; ++x)
            result.set(x, y, contains(x - dx, y - dy));
    }
    return result;
}

PixelMask PixelMask::dilated(int steps) const
{
    PixelMask result = *this;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // It reads only this mask and never the result, so pixels grown in this call do not
            // grow again; steps 1 turns a single pixel into a 3 x 3 square.
            if (!contains(x, y))
                continue;
            for (int dy = -steps; dy <= steps; ++dy) {
                for (int dx = -steps; dx <= steps; ++dx)
                    result.set(x + dx, y + dy, true);
            }
        }
    }
    return result;
}

bool PixelMask::isEdge(int x, int y) const
{
    return contains(x, y) && (!contains(x - 1, y) || !contains(x + 1, y) || !contains(x, y - 1) || !contains(x, y + 1));
}

int PixelMask::depth(int x, int y, int dx, int dy, int limit) const
{
    int steps = 0;
    // Counting starts at the neighbour, so the start pixel is not counted and an outside first
    // neighbour gives 0.
    while (steps < limit && contains(x + (steps + 1) * dx, y + (steps + 1) * dy))
        ++steps;
    return steps;
}

bool PixelMask::isEmpty() const
{
    return std::none_of(m_inside.begin(), m_inside.end(), [](char inside) { return inside != 0; });
}

} // namespace glowerbox
