#pragma once

#include "pointerreader.h"
#include "x11connection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;
namespace glowerbox {

class X11TimedPointerQuery;

// Reads the pointer from the X server over connections of its own, so that Qt's event reader
// thread never wakes for it.
//
// A second connection receives XInput 2 raw motion, which a real or XTEST pointer makes and
// which reaches us whatever window the pointer is over: a reading knows whether the pointer
// moved since the one before, and while it rests the first motion calls the motion listener.
// A warp makes no raw motion, so a resting pointer is still looked at: asked ahead over a third
// connection (X11TimedPointerQuery), so that the look needs no round trip when it is due.
class X11PointerReader final : public PointerReader {
public:
    // Connects to the display Qt shows its windows on; nullptr when that is no X server, has no
    // XInput 2 or is scaled. Should a scaled screen come along later, it closes its connections
    // and asks Qt from then on.
    static std::unique_ptr<X11PointerReader> connectToQtDisplay();
    ~X11PointerReader() override;

    Reading read() override;
    void askAhead(std::chrono::milliseconds delay) override;
    Reading readAsked() override;
    void setMotionListener(std::function<void()> listener) override;

private:
    X11PointerReader(X11Connection queries, std::uint32_t root, X11Connection motion, std::uint8_t xinputOpcode,
                     std::optional<std::string> displayName);

    Reading readWith(std::optional<QPoint> askedAhead);
    bool takeMotion(); // reads what the motion connection holds; true when it held raw motion
    std::optional<QPoint> answer(unsigned int sequence); // waits for it
    void giveUp();

    X11Connection m_queries;
    std::uint32_t m_root;
    X11Connection m_motion;
    std::uint8_t m_xinputOpcode;
    std::optional<std::string> m_displayName; // for the third connection, made when first needed
    std::unique_ptr<QSocketNotifier> m_motionNotifier; // enabled while the pointer rests
    std::unique_ptr<X11TimedPointerQuery> m_timedQuery;
    bool m_timedQueryTried = false;
    std::function<void()> m_motionListener;
    bool m_motionSeen = false;
    bool m_broken = false; // a connection failed or a screen is scaled: Qt answers from then on
};

} // namespace glowerbox
