#pragma once

#include <QFont>
#include <QString>

namespace aphorel {

// The font, or the largest smaller size of it in quarter points, in which one line of text
// fits the width in pixels, ink and advance both: e.g. Arial 12 pt for "Quote for September
// 30" in 177 pixels, Arial 11.5 pt for the Greek "Σεπτέμβριος". Never below 6 pt, where a
// caption would be unreadable anyway.
QFont fontFittingWidth(const QFont& font, const QString& text, int width);

} // namespace aphorel
