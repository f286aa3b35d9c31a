#pragma once

#include <span>
#include <vector>

class QPolygon;

namespace glowerbox {

// A set of pixels of a picture: the area a surface of the artwork covers.
class PixelMask {
public:
    PixelMask(int width, int height);

    // Exactly the pixels Qt's QRegion(polygon, Qt::WindingFill) holds, the rule the window shape uses.
    static PixelMask fromPolygon(int width, int height, const QPolygon& polygon);
    static PixelMask fromEllipse(int width, int height, double centreX, double centreY, double radiusX, double radiusY);
    static PixelMask fromRect(int width, int height, int left, int top, int right, int bottom);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const;
    void set(int x, int y, bool inside);

    PixelMask united(const PixelMask& other) const;
    PixelMask intersected(const PixelMask& other) const;
    PixelMask subtracted(const PixelMask& other) const;
    PixelMask shifted(int dx, int dy) const;
    // Grown by `steps` pixels in the 8 directions.
    PixelMask dilated(int steps) const;

    // Inside pixels with a side-neighbour outside: where an outline goes.
    bool isEdge(int x, int y) const;
    // How many steps of (dx, dy) from (x, y) stay inside, up to `limit`.
    int depth(int x, int y, int dx, int dy, int limit) const;
    bool isEmpty() const;

private:
    int m_width;
    int m_height;
    std::vector<char> m_inside;
};

} // namespace glowerbox
