#pragma once

#include <QPoint>

#include <memory>

// Where the pointer is on the whole screen, in Qt's global coordinates. The eyes ask once per
// tick, all day long, so how a reader asks decides what the idle program costs.
class PointerReader {
public:
    virtual ~PointerReader() = default;
    virtual QPoint globalPosition() = 0;
};

// Asks Qt (QCursor::pos()): works on every platform, but on X11 each answer is a round trip
// over Qt's connection, which also wakes Qt's event reader thread.
class CursorPointerReader final : public PointerReader {
public:
    QPoint globalPosition() override;
};

// The cheapest reader the display allows: on an unscaled X server with XInput 2, our own
// X11PointerReader; otherwise Qt's.
std::unique_ptr<PointerReader> makePointerReader();
