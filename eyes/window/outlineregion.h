#pragma once

#include "outlines.h"

#include <QRegion>

#include <span>

namespace glowerbox {

// The window area inside an outline (HeadShape or PlateShape), filled by the winding rule.
QRegion OutlineRegion(std::span<const OutlinePoint> outline);

} // namespace glowerbox
