/*
 * Keeps one copy per user and display by claiming an X selection. isAnotherCopyRunning runs claim
 * once and caches the answer. claim connects, interns the selection name built in the constructor,
 * makes a hidden owner window and, under a server grab, takes the selection if nobody owns it. On
 * success the connection is kept in m_connection until the destructor, so the selection stays
 * held. Otherwise the owner's process is asked of the X-Resource extension and checked in /proc
 * before the connection closes.
 */
#include "x11selectioninstanceguard.h"

#include "x11connection.h"

#include <QFile>
#include <QGuiApplication>

#include <xcb/res.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

namespace {

// A failed reply gives XCB_NONE, the same answer as no owner.
xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection)
{
    const auto reply = AdoptReply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

// The process that owns the window, as the X server knows it from the socket: only for a client
// on a local socket, and only meaningful where the server runs on this machine.
std::optional<std::uint32_t> processOfOwner(xcb_connection_t* connection, xcb_window_t owner)
{
    sockaddr_storage address {};
    // getsockname needs the buffer's size going in and writes the address's size back.
    socklen_t length = sizeof address;
    if (::getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address), &length) != 0
        || address.ss_family != AF_UNIX)
        return std::nullopt;
    // Asks for the local process id of the client that created the owner window.
    const xcb_res_client_id_spec_t ownersProcess { owner, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID };
    const auto reply = AdoptReply(
        xcb_res_query_client_ids_reply(connection, xcb_res_query_client_ids(connection, 1, &ownersProcess), nullptr));
    if (!reply)
        return std::nullopt;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        // Takes the first id that carries the pid mask and exactly one 32-bit value.
        if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0
            && xcb_res_client_id_value_value_length(ids.data) == 1)
            return *xcb_res_client_id_value_value(ids.data);
    }
    return std::nullopt;
}

bool isThisUsersProcess(std::uint32_t pid)
{
    struct stat status { };
    const QByteArray path = "/proc/" + QByteArray::number(pid);
    // A process that has ended has no /proc entry, so stat fails and the answer is false.
    return ::stat(path.constData(), &status) == 0 && status.st_uid == ::geteuid();
}

} // namespace

// With programName "aphorel" and effective uid 1000, the selection is named
// "_APHOREL_RUNNING_U1000".
X11SelectionInstanceGuard::X11SelectionInstanceGuard(const QString& programName, QByteArray displayName)
    : m_selectionName('_' + QFile::encodeName(programName).toUpper() + "_RUNNING_U" + QByteArray::number(::geteuid()))
    , m_displayName(std::move(displayName))
{
}

X11SelectionInstanceGuard::~X11SelectionInstanceGuard()
{
    // Closing the connection makes the server drop the selection for the next copy.
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11SelectionInstanceGuard::isAnotherCopyRunning()
{
    // Only the first call claims; later calls return the cached answer without asking the server
    // again.
    if (!m_decided) {
        m_decided = true;
        switch (claim()) {
        case Claim::Taken:
            m_anotherCopy = false;
            break;
        case Claim::OwnedByAnother:
            m_anotherCopy = true;
            break;
        // A selection held by another user's client, or no usable server, lets this copy run.
        case Claim::OwnedByStranger:
        case Claim::NoServer:
            m_anotherCopy = false;
            break;
        }
    }
    return m_anotherCopy;
}

X11SelectionInstanceGuard::Claim X11SelectionInstanceGuard::claim()
{
    // A viewer on native Wayland opens no X connection: XWayland would be started for it.
    if (qGuiApp != nullptr && QGuiApplication::platformName() != QLatin1String("xcb"))
        return Claim::NoServer;
    // An empty display name is passed as nullptr, so xcb uses $DISPLAY.
    xcb_connection_t* connection = xcb_connect(m_displayName.isEmpty() ? nullptr : m_displayName.constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error is checked before
    // the setup is read.
    const xcb_screen_t* screen = xcb_connection_has_error(connection) == 0
        ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data
        : nullptr;
    const auto atom = screen
        ? AdoptReply(xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(m_selectionName.size()), m_selectionName.constData()),
            nullptr))
        : AdoptReply<xcb_intern_atom_reply_t>(nullptr);
    // No screen or no atom reply is counted as no server; the failed connection still has to be
    // freed.
    if (!atom) {
        xcb_disconnect(connection);
        return Claim::NoServer;
    }
    const xcb_atom_t selection = atom->atom;

    // An owner must be a window; this one is never shown.
    const xcb_window_t window = xcb_generate_id(connection);
    // Override-redirect keeps a window manager from taking the window over; it is input-only and
    // never mapped.
    const uint32_t overrideRedirect = 1;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    // No other client's request runs between the look and the taking.
    xcb_grab_server(connection);
    const xcb_window_t owner = selectionOwner(connection, selection);
    if (owner == XCB_NONE)
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    xcb_ungrab_server(connection);
    // The second lookup is a round trip after the ungrab, so it sees whether the set took effect
    // and flushes every earlier request.
    const bool taken = owner == XCB_NONE && selectionOwner(connection, selection) == window;
    // Any error on the connection so far is treated as no server, and nothing is held.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return Claim::NoServer;
    }
    if (!taken) {
        // Asked only now, with the server let go: whose the owner is does not change while the
        // owner lives.
        const xcb_window_t holder = owner != XCB_NONE ? owner : selectionOwner(connection, selection);
        const std::optional<std::uint32_t> process = holder == XCB_NONE ? std::nullopt
                                                                        : processOfOwner(connection, holder);
        xcb_disconnect(connection);
        return process && isThisUsersProcess(*process) ? Claim::OwnedByAnother : Claim::OwnedByStranger;
    }
    // Kept open on purpose: the selection lasts only as long as this connection.
    m_connection = connection;
    return Claim::Taken;
}

} // namespace aphorel
