#pragma once

#include <QIcon>

namespace glowerbox {

// The eyes' icon (two red eyeballs), drawn separately at 32 x 32 and 16 x 16.
QIcon EyesIcon();

} // namespace glowerbox
