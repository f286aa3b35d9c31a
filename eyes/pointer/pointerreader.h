#pragma once

#include <QPoint>

#include <chrono>
#include <functional>
#include <memory>

namespace glowerbox {

// Where the pointer is on the whole screen, in Qt's global coordinates. The eyes ask every tick
// while the pointer moves and about once a second while it rests, all day long, so how a reader
// asks decides what the program costs.
class PointerReader {
public:
    struct Reading {
        QPoint position;
        // The pointer moved since the previous reading, or the reader cannot tell. When false
        // it stays put until the reader calls the motion listener, warps apart.
        bool mayHaveMoved = true;
    };

    virtual ~PointerReader() = default;

    // Where the pointer is now.
    virtual Reading read() = 0;
    // Asks now for where the pointer will be `delay` from now, so that readAsked() then has the
    // answer at hand; replaces the question asked before. True when the reader calls the answer
    // listener as soon as that answer has come. Readers that cannot ask ahead read afresh then.
    virtual bool askAhead(std::chrono::milliseconds delay)
    {
        static_cast<void>(delay);
        return false;
    }
    virtual Reading readAsked() { return read(); }
    // Called on the first motion after a reading that found the pointer resting, and when the
    // reader can no longer tell. Readers that cannot tell never call it.
    virtual void setMotionListener(const std::function<void()>& /*listener*/) { }
    // Called when the answer to the question asked ahead has come, if askAhead() said so.
    virtual void setAnswerListener(const std::function<void()>& /*listener*/) { }
};

// Asks Qt (QCursor::pos()): works on every platform, but on X11 each answer is a round trip
// over Qt's connection, which also wakes Qt's event reader thread. It cannot tell whether the
// pointer moved, so the eyes tick every 200 ms with it.
class CursorPointerReader final : public PointerReader {
public:
    Reading read() override;
};

// The cheapest reader the display allows: on an X server with XInput 2, at any scale, our own
// X11PointerReader; otherwise Qt's.
std::unique_ptr<PointerReader> makePointerReader();

} // namespace glowerbox
