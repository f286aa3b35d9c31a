/*
 * Builds pointer readers; Qt's cursor reader always reports possible motion, since it cannot tell
 * whether the pointer moved.
 */
#include "pointerreader.h"

#include "x11pointerreader.h"

#include <QCursor>

namespace glowerbox {

PointerReader::Reading CursorPointerReader::read()
{
    return { QCursor::pos(), true };
}

std::unique_ptr<PointerReader> makePointerReader()
{
    // Falls back to Qt's reader whenever no X11 reader comes back.
    if (std::unique_ptr<PointerReader> reader = X11PointerReader::connectToQtDisplay())
        return reader;
    return std::make_unique<CursorPointerReader>();
}

} // namespace glowerbox
