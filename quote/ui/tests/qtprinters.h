/*
 * PrintTo overloads that write Qt points, sizes, rectangles, margins and strings as short text in
 * GoogleTest's failure messages.
 */
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

namespace aphorel {

// Readable Qt values in GoogleTest's failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Each element quoted with a space before it, so {"a", "b"} prints as { "a" "b" }.
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    for (const QString& text : texts)
        *out << " \"" << text.toStdString() << '"';
    *out << " }";
}

inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << 'x' << size.height();
}

// Printed as WxH+X+Y. A negative coordinate carries its own minus, so QRect(-1280, 0, 1280, 1024)
// prints 1280x1024-1280+0.
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.width() << 'x' << rect.height() << (rect.x() < 0 ? "" : "+") << rect.x() << (rect.y() < 0 ? "" : "+")
         << rect.y();
}

inline void PrintTo(const QMargins& margins, std::ostream* out)
{
    *out << "margins left " << margins.left() << " top " << margins.top() << " right " << margins.right() << " bottom "
         << margins.bottom();
}

} // namespace aphorel
