#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace aphorel {

// The About window's banner, 242 x 27 in 24-bit colour: the maker's name in large blue italic
// letters on the window's grey. The letters are our own strokes, not a font of the system, so
// the banner looks the same everywhere. No answer when the name has a letter we have not drawn.
std::optional<QImage> paintBanner(const QString& makerName);

} // namespace aphorel
