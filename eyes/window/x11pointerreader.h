#pragma once

#include "pointerreader.h"

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;
class QSocketNotifier;

// Reads the pointer from the X server over two connections of its own, so that a resting
// pointer costs one wakeup per tick, the timer's.
//
// Asking costs a round trip, and waiting for the answer is a wakeup of its own. So while the
// pointer rests, a tick takes the answer to the question it asked at the end of the previous
// tick (long arrived, on a connection no thread waits on) and asks the next one. The second
// connection receives XInput 2 raw motion, which a real or XTEST pointer makes and which
// reaches us whatever window the pointer is over: once the pointer moves, each tick asks
// afresh and waits, so a moving pointer is never seen a tick late. A warp makes no raw motion;
// a resting pointer that is warped is seen one tick later than that.
class X11PointerReader final : public PointerReader {
public:
    // Connects to the display Qt shows its windows on; nullptr when that is no X server, has no
    // XInput 2 or is scaled. Should a scaled screen come along later, it closes its connections
    // and asks Qt from then on.
    static std::unique_ptr<X11PointerReader> connectToQtDisplay();
    ~X11PointerReader() override;

    QPoint globalPosition() override;

private:
    struct ConnectionCloser {
        void operator()(xcb_connection_t* connection) const;
    };
    using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

    X11PointerReader(Connection queries, std::uint32_t root, Connection motion, std::uint8_t xinputOpcode);

    bool takeMotion(); // reads what the motion connection holds; true when it held raw motion
    std::optional<QPoint> answer(unsigned int sequence); // waits for it
    std::optional<QPoint> answerAskedAhead(unsigned int sequence);
    void askAhead();
    void giveUp();

    Connection m_queries;
    std::uint32_t m_root;
    Connection m_motion;
    std::uint8_t m_xinputOpcode;
    std::unique_ptr<QSocketNotifier> m_motionNotifier; // enabled while the pointer rests
    std::optional<unsigned int> m_askedAhead;            // the question the next tick answers
    bool m_motionSeen = false;
    bool m_broken = false; // a connection failed or a screen is scaled: Qt answers from then on
};
