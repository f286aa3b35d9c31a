#pragma once

#include "ink.h"

#include <QImage>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace glowerbox {

class PixelMask;

// A picture being painted pixel by pixel in the palette's inks; saved as an 8-bit indexed PNG.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, Ink background);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Ink at(int x, int y) const;
    void set(int x, int y, Ink ink);

    void fill(const PixelMask& area, Ink ink);
    // Paints each pixel of the area with what `choose` answers for it; no answer keeps the pixel.
    void paint(const PixelMask& area, const std::function<std::optional<Ink>(int x, int y)>& choose);
    void fillRect(int left, int top, int right, int bottom, Ink ink);
    void line(int x0, int y0, int x1, int y1, Ink ink);
    // Rows of string art (see ink.h) with their top-left corner at (x, y).
    void stamp(int x, int y, std::initializer_list<std::string_view> rows);
    void stamp(int x, int y, const std::vector<std::string_view>& rows);
    void copyFrom(const PixelCanvas& source, int sourceX, int sourceY, int width, int height, int x, int y);

    QImage toImage() const;
    bool save(const QString& path) const;

private:
    int m_width;
    int m_height;
    std::vector<Ink> m_pixels;
};

} // namespace glowerbox
