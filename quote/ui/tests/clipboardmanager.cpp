/*
 * Runs a minimal X clipboard manager for tests on its own XCB connection and worker thread. The
 * constructor connects to the given display, creates a hidden 1x1 input-only window, claims
 * CLIPBOARD_MANAGER and waits for the server to catch up before starting run(). The worker turns a
 * SAVE_TARGETS request into a UTF8_STRING conversion of CLIPBOARD into the SAVED_TEXT property of
 * its own window. When that conversion is answered, it stores the text under m_mutex and then
 * answers the original requestor. savedText() reads under the same mutex, and the destructor stops
 * and joins the worker before disconnecting.
 */
#include "clipboardmanager.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace aphorel {

namespace {

// Interns the name with only_if_exists set to 0, so the atom is created when missing. It answers
// XCB_ATOM_NONE when no reply comes back, and freeing a null reply is harmless.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

} // namespace

ClipboardManager::ClipboardManager(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    // A failed connection still has to be released. m_connection then stays null and no thread
    // starts, so isRunning() is false and the destructor neither joins nor disconnects.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    m_window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection, m_window, atom(connection, "CLIPBOARD_MANAGER"), XCB_CURRENT_TIME);
    // Requests are only buffered, but waiting for a reply flushes them and lets the server process
    // them. So the window and the ownership exist before the constructor returns.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // Both fields are set before the thread starts, so run() sees the finished connection and
    // window.
    m_connection = connection;
    m_thread = std::thread([this] { run(); });
}

ClipboardManager::~ClipboardManager()
{
    // The worker checks the flag once per loop pass and sleeps at most 5 ms when idle, so the join
    // waits about that long.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<QByteArray> ClipboardManager::savedText() const
{
    // run() writes m_saved on the worker thread; the value is returned as a copy made under the
    // lock.
    const std::lock_guard lock(m_mutex);
    return m_saved;
}

void ClipboardManager::run()
{
    const xcb_atom_t manager = atom(m_connection, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = atom(m_connection, "SAVE_TARGETS");
    const xcb_atom_t clipboard = atom(m_connection, "CLIPBOARD");
    const xcb_atom_t utf8 = atom(m_connection, "UTF8_STRING");
    // SAVED_TEXT names the property on m_window that receives the converted clipboard text.
    const xcb_atom_t received = atom(m_connection, "SAVED_TEXT");

    // The SAVE_TARGETS request being served: answered once the text has arrived.
    std::optional<xcb_selection_request_event_t> pending;
    while (!m_stop) {
        // Polling instead of waiting lets the loop notice m_stop; a blocking wait would keep the
        // destructor's join from returning.
        xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // Masking with 0x7f clears the bit that marks events delivered by SendEvent, so those
        // match the cases too.
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST: {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (request->selection == manager && request->target == saveTargets) {
                pending = *request;
                // Asks the clipboard owner to put its text into SAVED_TEXT on m_window as
                // UTF8_STRING; the owner's SelectionNotify is handled below.
                xcb_convert_selection(m_connection, m_window, clipboard, utf8, received, XCB_CURRENT_TIME);
            } else {
                // The event starts zeroed. A property of NONE tells the requestor its conversion
                // was refused.
                xcb_selection_notify_event_t refusal {};
                refusal.response_type = XCB_SELECTION_NOTIFY;
                refusal.time = request->time;
                refusal.requestor = request->requestor;
                refusal.selection = request->selection;
                refusal.target = request->target;
                refusal.property = XCB_ATOM_NONE;
                xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&refusal));
            }
            // Neither branch waits for a reply, so the flush is what sends the buffered requests.
            xcb_flush(m_connection);
            break;
        }
        case XCB_SELECTION_NOTIFY: {
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            // Ignores notifications meant for other windows, and any that arrive while no
            // SAVE_TARGETS request is outstanding.
            if (notify->requestor != m_window || !pending)
                break;
            // NONE means the owner could not convert. Nothing is stored and m_saved keeps its
            // earlier value, but the requestor is still answered below.
            if (notify->property != XCB_ATOM_NONE) {
                // delete=1 removes the property once it is read. The length is counted in 32-bit
                // units, so 1 << 20 allows up to 4 MiB.
                xcb_get_property_reply_t* reply = xcb_get_property_reply(
                    m_connection,
                    xcb_get_property(m_connection, 1, m_window, received, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                    nullptr);
                if (reply) {
                    const std::lock_guard lock(m_mutex);
                    m_saved = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                         xcb_get_property_value_length(reply));
                    std::free(reply);
                }
            }
            // Echoes the original request, including its property, to tell the program handing
            // over its clipboard that the save is finished.
            xcb_selection_notify_event_t done {};
            done.response_type = XCB_SELECTION_NOTIFY;
            done.time = pending->time;
            done.requestor = pending->requestor;
            done.selection = pending->selection;
            done.target = pending->target;
            done.property = pending->property;
            xcb_send_event(m_connection, 0, pending->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&done));
            xcb_flush(m_connection);
            // Cleared so a later notification is ignored until the next SAVE_TARGETS request.
            pending.reset();
            break;
        }
        default:
            break;
        }
        // Each polled event reaches this line, including the ignored ones, so each is freed
        // exactly once.
        std::free(event);
    }
}

} // namespace aphorel
