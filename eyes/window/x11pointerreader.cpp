#include "x11pointerreader.h"

#include "x11timedpointerquery.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>

// Xlib only names the display Qt opened; included after Qt, whose names its macros would hide.
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>

#include <cstdlib>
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
    xcb_input_xi_query_version_reply_t* version = xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    const bool hasXInput2 = version != nullptr && version->major_version >= 2;
    std::free(version);
    if (!hasXInput2)
        return false;

    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } rawMotion = { { XCB_INPUT_DEVICE_ALL_MASTER, 1 }, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION };
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_input_xi_select_events_checked(connection, root, 1, &rawMotion.head));
    std::free(error);
    return error == nullptr;
}

// X answers in device pixels, which are Qt's global coordinates only on unscaled screens.
bool showsDevicePixels()
{
    return qGuiApp->devicePixelRatio() == 1.0;
}

} // namespace

std::unique_ptr<X11PointerReader> X11PointerReader::connectToQtDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || !showsDevicePixels())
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
    return readWith(std::nullopt);
}

void X11PointerReader::askAhead(std::chrono::milliseconds delay)
{
    if (m_broken)
        return;
    if (!m_timedQueryTried) {
        m_timedQueryTried = true;
        m_timedQuery = X11TimedPointerQuery::connect(m_displayName ? m_displayName->c_str() : nullptr, m_root);
    }
    if (m_timedQuery)
        m_timedQuery->ask(delay);
}

PointerReader::Reading X11PointerReader::readAsked()
{
    std::optional<QPoint> asked;
    if (m_timedQuery) {
        asked = m_timedQuery->answer();
        // Without an answer the reading asks afresh; a server that does not answer at all is
        // not asked ahead again.
        if (m_timedQuery->hasFailed())
            m_timedQuery.reset();
    }
    return readWith(asked);
}

void X11PointerReader::setMotionListener(std::function<void()> listener)
{
    m_motionListener = std::move(listener);
}

PointerReader::Reading X11PointerReader::readWith(std::optional<QPoint> askedAhead)
{
    if (!m_broken && !showsDevicePixels())
        giveUp(); // a scaled screen came along
    // While the pointer rests the notifier reads the motion connection (motion it has not told
    // of yet ends the rest when it does); a moving pointer's motion is read here, to know
    // whether it still moves.
    const bool motionArrived = !m_broken && !m_motionNotifier->isEnabled() && takeMotion();
    const bool moved = std::exchange(m_motionSeen, false) || motionArrived;
    if (m_broken)
        return { QCursor::pos(), true };

    // An answer from before the pointer moved is stale.
    std::optional<QPoint> position = moved ? std::nullopt : askedAhead;
    if (!position)
        position = answer(xcb_query_pointer(m_queries.get(), m_root).sequence);
    if (!position) {
        giveUp();
        return { QCursor::pos(), true };
    }
    m_motionNotifier->setEnabled(!moved);
    return { *position, moved };
}

bool X11PointerReader::takeMotion()
{
    bool moved = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_motion.get())) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            moved = moved || (generic->extension == m_xinputOpcode && generic->event_type == XCB_INPUT_RAW_MOTION);
        }
        std::free(event);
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

void X11PointerReader::giveUp()
{
    m_broken = true;
    // Closed, not just left alone: raw motion nobody reads would pile up in the X server.
    m_motionNotifier->setEnabled(false);
    m_timedQuery.reset();
    m_motion.reset();
    m_queries.reset();
}

} // namespace glowerbox
