#include "x11pointerreader.h"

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

namespace {

xcb_window_t rootOf(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < screenNumber && screens.rem > 0; ++skipped)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Raw motion is sent to every client that selects it on the root window, from XInput 2.1 on
// even while another client grabs the pointer.
bool selectRawMotion(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (xinput == nullptr || !xinput->present)
        return false;
    xcb_input_xi_query_version_reply_t* version =
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    const bool hasXInput2 = version != nullptr && version->major_version >= 2;
    std::free(version);
    if (!hasXInput2)
        return false;

    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } rawMotion = {{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root, 1, &rawMotion.head));
    std::free(error);
    return error == nullptr;
}

// Where the answer puts the pointer; nothing when the question failed.
std::optional<QPoint> positionIn(xcb_query_pointer_reply_t* reply)
{
    if (reply == nullptr)
        return std::nullopt;
    const QPoint position(reply->root_x, reply->root_y);
    std::free(reply);
    return position;
}

// X answers in device pixels, which are Qt's global coordinates only on unscaled screens.
bool showsDevicePixels()
{
    return qGuiApp->devicePixelRatio() == 1.0;
}

} // namespace

void X11PointerReader::ConnectionCloser::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

std::unique_ptr<X11PointerReader> X11PointerReader::connectToQtDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || !showsDevicePixels())
        return nullptr;
    // The display Qt was told of (-display or DISPLAY); without Xlib in Qt, DISPLAY alone.
    const char* displayName = x11->display() != nullptr ? DisplayString(x11->display()) : nullptr;

    int screenNumber = 0;
    Connection queries(xcb_connect(displayName, &screenNumber));
    Connection motion(xcb_connect(displayName, nullptr));
    if (xcb_connection_has_error(queries.get()) || xcb_connection_has_error(motion.get()))
        return nullptr;
    const xcb_window_t root = rootOf(queries.get(), screenNumber);
    if (root == XCB_WINDOW_NONE || !selectRawMotion(motion.get(), rootOf(motion.get(), 0)))
        return nullptr;
    const std::uint8_t xinputOpcode = xcb_get_extension_data(motion.get(), &xcb_input_id)->major_opcode;
    return std::unique_ptr<X11PointerReader>(
        new X11PointerReader(std::move(queries), root, std::move(motion), xinputOpcode));
}

X11PointerReader::X11PointerReader(Connection queries, std::uint32_t root, Connection motion,
                                   std::uint8_t xinputOpcode)
    : m_queries(std::move(queries))
    , m_root(root)
    , m_motion(std::move(motion))
    , m_xinputOpcode(xinputOpcode)
    , m_motionNotifier(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_motion.get()),
                                                         QSocketNotifier::Read))
{
    // The first tick asks afresh; until then nothing needs to wake us.
    m_motionNotifier->setEnabled(false);
    QObject::connect(m_motionNotifier.get(), &QSocketNotifier::activated, m_motionNotifier.get(), [this] {
        if (takeMotion()) {
            m_motionSeen = true;
            // The next tick asks afresh anyway; further motion until then changes nothing.
            m_motionNotifier->setEnabled(false);
        }
    });
}

X11PointerReader::~X11PointerReader() = default;

QPoint X11PointerReader::globalPosition()
{
    if (!m_broken && !showsDevicePixels())
        giveUp(); // a scaled screen came along
    if (m_broken)
        return QCursor::pos();

    // While the pointer rests the notifier reads the motion connection; a moving pointer's
    // motion is read here, to know whether it still moves.
    const bool motionArrived = !m_motionNotifier->isEnabled() && takeMotion();
    const bool moved = std::exchange(m_motionSeen, false) || motionArrived;
    if (m_broken)
        return QCursor::pos();
    const std::optional<unsigned int> askedAhead = std::exchange(m_askedAhead, std::nullopt);
    std::optional<QPoint> position;
    if (askedAhead && !moved) {
        position = answerAskedAhead(*askedAhead);
    } else {
        if (askedAhead)
            xcb_discard_reply(m_queries.get(), *askedAhead);
        position = answer(xcb_query_pointer(m_queries.get(), m_root).sequence);
    }
    if (!position) {
        giveUp();
        return QCursor::pos();
    }

    // A moving pointer is asked afresh each tick; the notifier only has to tell us it moved.
    if (!moved)
        askAhead();
    m_motionNotifier->setEnabled(!moved);
    return *position;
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
    return positionIn(xcb_query_pointer_reply(m_queries.get(), {sequence}, nullptr));
}

std::optional<QPoint> X11PointerReader::answerAskedAhead(unsigned int sequence)
{
    // Reads without first waiting on the socket: the answer is normally there already.
    void* reply = nullptr;
    if (xcb_poll_for_reply(m_queries.get(), sequence, &reply, nullptr) == 0)
        return answer(sequence);
    return positionIn(static_cast<xcb_query_pointer_reply_t*>(reply));
}

void X11PointerReader::askAhead()
{
    m_askedAhead = xcb_query_pointer(m_queries.get(), m_root).sequence;
    xcb_flush(m_queries.get());
}

void X11PointerReader::giveUp()
{
    m_broken = true;
    m_askedAhead.reset();
    // Closed, not just left alone: raw motion nobody reads would pile up in the X server.
    m_motionNotifier->setEnabled(false);
    m_motion.reset();
    m_queries.reset();
}
