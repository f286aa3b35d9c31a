#pragma once

#include "pointerreader.h"
#include "x11owners.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;
namespace glowerbox {

class X11TimedPointerQuery;

// Reads the pointer from the X server over connections of its own, so that Qt's event reader
// thread never wakes for it, and gives it in Qt's coordinates, which on a scaled screen are not
// the server's pixels.
//
// A second connection receives XInput 2 raw motion, which a real or XTEST pointer makes and
// which reaches us whatever window the pointer is over: a reading knows whether the pointer
// moved since the one before, and while it rests the first motion calls the motion listener.
// Questions asked ahead (X11TimedPointerQuery) go over a third connection, whose answer calls
// the answer listener when it comes, so that a tick wakes the program once. A question held
// for the look at a resting pointer keeps that connection for up to a second; when the pointer
// moves meanwhile, the next tick is asked over a fourth.
class X11PointerReader final : public PointerReader {
public:
    // Connects to the display Qt shows its windows on; nullptr when that is no X server or has
    // no XInput 2.
    static std::unique_ptr<X11PointerReader> connectToQtDisplay();
    ~X11PointerReader() override;

    Reading read() override;
    bool askAhead(std::chrono::milliseconds delay) override;
    Reading readAsked() override;
    void setMotionListener(const std::function<void()>& listener) override;
    void setAnswerListener(const std::function<void()>& listener) override;

private:
    // A connection that asks ahead, and what wakes us when its answer comes.
    struct TimedQuery {
        std::unique_ptr<X11TimedPointerQuery> query;
        // Kept when the connection is dropped (it may be dropped while the notifier signals) and
        // set on the next connection's descriptor.
        std::unique_ptr<QSocketNotifier> answerNotifier;
    };

    X11PointerReader(X11Connection queries, std::uint32_t root, X11Connection motion, std::uint8_t xinputOpcode,
                     std::optional<std::string> displayName);

    Reading readWith(std::optional<QPoint> askedAhead, bool answerJustCame);
    bool takeMotion(); // reads what the motion connection holds; true when it held raw motion
    std::optional<QPoint> answer(unsigned int sequence); // waits for it
    TimedQuery* timedQueryFor(std::chrono::milliseconds delay);
    bool connectTimedQuery(TimedQuery& timed);
    void answerCame(TimedQuery& timed);
    void forgetAsked();
    void drop(TimedQuery& timed);
    void giveUp();

    X11Connection m_queries;
    std::uint32_t m_root;
    X11Connection m_motion;
    std::uint8_t m_xinputOpcode;
    std::optional<std::string> m_displayName; // for the connections that ask ahead, made when first needed
    std::unique_ptr<QSocketNotifier> m_motionNotifier; // enabled while the pointer rests
    std::array<TimedQuery, 2> m_timedQueries;
    TimedQuery* m_asked = nullptr; // where the question asked ahead went
    bool m_serverCanAskAhead = true; // false: no SYNC, or its answers kept failing to come
    int m_missedAnswers = 0; // in a row
    std::function<void()> m_motionListener;
    std::function<void()> m_answerListener;
    bool m_motionSeen = false;
    bool m_broken = false; // a connection failed: Qt answers from then on
};

} // namespace glowerbox
