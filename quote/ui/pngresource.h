#pragma once

#include <QImage>
#include <QString>

namespace aphorel {

// A PNG picture compiled into the program, read as the PNG it is: a reader left to guess the
// format loads every image format plugin to ask it, which start-up would pay for.
// The eyes keep a twin in eyes/window/pngresource.h.
QImage readPngResource(const QString& path);

} // namespace aphorel
