#pragma once

#include <QImage>

namespace glowerbox {

// The title picture of the maker's falling-blocks game, 197 x 126, in up to 256 colours:
// the name in bold blocky letters over a field of falling pieces.
QImage paintTumbrixTitle();

} // namespace glowerbox
