#include "x11pointerreader.h"

#include "qtglobalposition.h"
#include "x11timedpointerquery.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QVarLengthArray>

// Xlib only names the display Qt opened; included after Qt, whose names its macros would hide.
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

namespace glowerbox {

namespace {

xcb_window_t rootOf(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < screenNumber && screens.rem > 0; ++skipped)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : xcb_window_t { XCB_WINDOW_NONE };
}

// Raw motion is sent to every client that selects it on the root window, from XInput 2.1 on
// even while another client grabs the pointer.
bool selectRawMotion(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (xinput == nullptr || !xinput->present)
        return false;
    const X11Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    if (!version || version->major_version < 2)
        return false;

    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } rawMotion = { { XCB_INPUT_DEVICE_ALL_MASTER, 1 }, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION };
    const X11Reply<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root, 1, &rawMotion.head)));
    return !error;
}

using std::chrono::milliseconds;

// An answer asked ahead that came in longer ago than this, with the pointer moving since, is
// stale. The tick of a moving pointer wakes on its answer and reads it at once.
constexpr milliseconds FreshFor(20);
// Answers that fail to come this often in a row mean a server that cannot ask ahead (its
// SERVERTIME stands still); fewer are a server that was held up for a while.
constexpr int MissedAnswersBeforeGivingUp = 3;

// X answers in pixels of the root window; Qt counts its own on scaled screens. Asked at every
// reading, as Xft.dpi and the monitors can change while the program runs.
QPoint inQtCoordinates(QPoint rootPixel)
{
    QVarLengthArray<ScaledScreen, 4> screens; // no allocation per tick on up to four monitors
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr)
        screens.append({ primary->geometry(), primary->devicePixelRatio() });
    const QList<QScreen*> all = QGuiApplication::screens();
    for (const QScreen* screen : all) {
        if (screen != primary)
            screens.append({ screen->geometry(), screen->devicePixelRatio() });
    }
    return QtGlobalPosition(rootPixel, std::span(screens.constData(), static_cast<std::size_t>(screens.size())));
}

} // namespace

std::unique_ptr<X11PointerReader> X11PointerReader::connectToQtDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr)
        return nullptr;
    // The display Qt was told of (-display or DISPLAY); without Xlib in Qt, DISPLAY alone.
    std::optional<std::string> displayName;
    if (x11->display() != nullptr)
        displayName = DisplayString(x11->display());
    const char* name = displayName ? displayName->c_str() : nullptr;

    int screenNumber = 0;
    X11Connection queries(xcb_connect(name, &screenNumber));
    X11Connection motion(xcb_connect(name, nullptr));
    if (xcb_connection_has_error(queries.get()) || xcb_connection_has_error(motion.get()))
        return nullptr;
    const xcb_window_t root = rootOf(queries.get(), screenNumber);
    if (root == XCB_WINDOW_NONE || !selectRawMotion(motion.get(), rootOf(motion.get(), 0)))
        return nullptr;
    const std::uint8_t xinputOpcode = xcb_get_extension_data(motion.get(), &xcb_input_id)->major_opcode;
    return std::unique_ptr<X11PointerReader>(
        new X11PointerReader(std::move(queries), root, std::move(motion), xinputOpcode, std::move(displayName)));
}

X11PointerReader::X11PointerReader(X11Connection queries, std::uint32_t root, X11Connection motion,
                                   std::uint8_t xinputOpcode, std::optional<std::string> displayName)
    : m_queries(std::move(queries))
    , m_root(root)
    , m_motion(std::move(motion))
    , m_xinputOpcode(xinputOpcode)
    , m_displayName(std::move(displayName))
    , m_motionNotifier(
          std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_motion.get()), QSocketNotifier::Read))
{
    // Until a reading finds the pointer resting, nothing needs to wake us.
    m_motionNotifier->setEnabled(false);
    QObject::connect(m_motionNotifier.get(), &QSocketNotifier::activated, m_motionNotifier.get(), [this] {
        const bool moved = takeMotion();
        if (!moved && !m_broken)
            return;
        m_motionSeen = m_motionSeen || moved;
        // The next reading looks at the motion itself; further motion until then changes nothing.
        m_motionNotifier->setEnabled(false);
        if (m_motionListener)
            m_motionListener();
    });
}

X11PointerReader::~X11PointerReader() = default;

PointerReader::Reading X11PointerReader::read()
{
    return readWith(std::nullopt, false);
}

bool X11PointerReader::askAhead(milliseconds delay)
{
    forgetAsked();
    if (m_broken || !m_serverCanAskAhead)
        return false;
    TimedQuery* timed = timedQueryFor(delay);
    if (timed == nullptr)
        return false;
    timed->query->ask(delay);
    if (!timed->query->hasQuestion())
        return false;
    m_asked = timed;
    timed->answerNotifier->setEnabled(true);
    return true;
}

PointerReader::Reading X11PointerReader::readAsked()
{
    TimedQuery* timed = std::exchange(m_asked, nullptr);
    if (timed == nullptr)
        return readWith(std::nullopt, false);
    timed->answerNotifier->setEnabled(false);
    const std::optional<QPoint> asked = timed->query->answer();
    const bool justCame = asked && X11TimedPointerQuery::Clock::now() - timed->query->answeredAt() <= FreshFor;
    if (asked)
        m_missedAnswers = 0;
    if (timed->query->hasFailed()) {
        // Without an answer the reading asks afresh, and the next question goes over a new
        // connection; a server that never answers is not asked ahead again.
        drop(*timed);
        m_serverCanAskAhead = ++m_missedAnswers < MissedAnswersBeforeGivingUp;
    }
    return readWith(asked, justCame);
}

void X11PointerReader::setMotionListener(const std::function<void()>& listener)
{
    m_motionListener = listener;
}

void X11PointerReader::setAnswerListener(const std::function<void()>& listener)
{
    m_answerListener = listener;
}

PointerReader::Reading X11PointerReader::readWith(std::optional<QPoint> askedAhead, bool answerJustCame)
{
    // While the pointer rests the notifier reads the motion connection (motion it has not told
    // of yet ends the rest when it does); a moving pointer's motion is read here, to know
    // whether it still moves.
    const bool motionArrived = !m_broken && !m_motionNotifier->isEnabled() && takeMotion();
    const bool moved = std::exchange(m_motionSeen, false) || motionArrived;
    if (m_broken)
        return { QCursor::pos(), true };

    // An answer from before the pointer moved is stale, unless it has only just come: then it
    // is as fresh as a round trip's would be.
    std::optional<QPoint> position = moved && !answerJustCame ? std::nullopt : askedAhead;
    if (!position)
        position = answer(xcb_query_pointer(m_queries.get(), m_root).sequence);
    if (!position) {
        giveUp();
        return { QCursor::pos(), true };
    }
    m_motionNotifier->setEnabled(!moved);
    return { inQtCoordinates(*position), moved };
}

bool X11PointerReader::takeMotion()
{
    bool moved = false;
    while (const X11Reply<xcb_generic_event_t> event { xcb_poll_for_event(m_motion.get()) }) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
            moved = moved || (generic->extension == m_xinputOpcode && generic->event_type == XCB_INPUT_RAW_MOTION);
        }
    }
    // A lost connection stays readable; it must not wake us again.
    if (xcb_connection_has_error(m_motion.get()))
        giveUp();
    return moved;
}

std::optional<QPoint> X11PointerReader::answer(unsigned int sequence)
{
    return X11PointerPosition(xcb_query_pointer_reply(m_queries.get(), { sequence }, nullptr));
}

// An idle connection if there is one, else a new one while there are fewer than two, else one
// that is free by the time asked for (the question then waits behind the one held there).
X11PointerReader::TimedQuery* X11PointerReader::timedQueryFor(milliseconds delay)
{
    for (TimedQuery& timed : m_timedQueries) {
        if (timed.query && timed.query->isIdle())
            return &timed;
    }
    for (TimedQuery& timed : m_timedQueries) {
        if (!timed.query && connectTimedQuery(timed))
            return &timed;
    }
    for (TimedQuery& timed : m_timedQueries) {
        if (timed.query && timed.query->isFreeBy(delay))
            return &timed;
    }
    return nullptr;
}

bool X11PointerReader::connectTimedQuery(TimedQuery& timed)
{
    timed.query = X11TimedPointerQuery::connect(m_displayName ? m_displayName->c_str() : nullptr, m_root);
    if (!timed.query) {
        // No SYNC: nothing to ask ahead with, unless a connection made before still works.
        m_serverCanAskAhead = std::any_of(m_timedQueries.begin(), m_timedQueries.end(),
                                          [](const TimedQuery& other) { return other.query != nullptr; });
        return false;
    }
    const int descriptor = timed.query->fileDescriptor();
    if (timed.answerNotifier) {
        timed.answerNotifier->setSocket(descriptor);
    } else {
        timed.answerNotifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        QObject::connect(timed.answerNotifier.get(), &QSocketNotifier::activated, timed.answerNotifier.get(),
                         [this, &timed] { answerCame(timed); });
    }
    timed.answerNotifier->setEnabled(false);
    return true;
}

void X11PointerReader::answerCame(TimedQuery& timed)
{
    if (&timed != m_asked) {
        timed.answerNotifier->setEnabled(false);
        return;
    }
    // Anything else that came in (an error) is read and dropped by hasAnswer(); the notifier
    // then waits on.
    if (!timed.query->hasAnswer())
        return;
    timed.answerNotifier->setEnabled(false);
    if (m_answerListener)
        m_answerListener();
}

void X11PointerReader::forgetAsked()
{
    if (TimedQuery* timed = std::exchange(m_asked, nullptr))
        timed->answerNotifier->setEnabled(false);
}

void X11PointerReader::drop(TimedQuery& timed)
{
    if (m_asked == &timed)
        m_asked = nullptr;
    if (timed.answerNotifier)
        timed.answerNotifier->setEnabled(false);
    timed.query.reset();
}

void X11PointerReader::giveUp()
{
    m_broken = true;
    // Closed, not just left alone: raw motion nobody reads would pile up in the X server.
    m_motionNotifier->setEnabled(false);
    for (TimedQuery& timed : m_timedQueries)
        drop(timed);
    m_motion.reset();
    m_queries.reset();
}

} // namespace glowerbox
