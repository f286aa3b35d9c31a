/*
 * Picks the pointer reader: the X11 one when it connects, else a fallback asking Qt via QCursor.
 */
#include "pointerreader.h"

#include "x11pointerreader.h"

#include <QCursor>
#include <QGuiApplication>

QPoint CursorPointerReader::globalPosition()
{
    return QCursor::pos();
}

std::unique_ptr<PointerReader> makePointerReader()
{
    if (std::unique_ptr<PointerReader> reader = X11PointerReader::connectToQtDisplay())
        return reader;
    return std::make_unique<CursorPointerReader>();
}
