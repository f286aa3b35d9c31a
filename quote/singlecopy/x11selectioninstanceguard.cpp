#include "x11selectioninstanceguard.h"

#include "x11connection.h"

#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace aphorel {

namespace {

xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection)
{
    const auto reply = AdoptReply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

} // namespace

X11SelectionInstanceGuard::X11SelectionInstanceGuard(const QString& programName, InstanceGuard& fallback,
                                                     QByteArray displayName)
    : m_selectionName('_' + QFile::encodeName(programName).toUpper() + "_RUNNING_U" + QByteArray::number(::geteuid()))
    , m_displayName(std::move(displayName))
    , m_fallback(fallback)
{
}

X11SelectionInstanceGuard::~X11SelectionInstanceGuard()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11SelectionInstanceGuard::isAnotherCopyRunning()
{
    if (!m_decided) {
        m_decided = true;
        switch (claim()) {
        case Claim::Taken:
            m_anotherCopy = false;
            break;
        case Claim::OwnedByAnother:
            m_anotherCopy = true;
            break;
        case Claim::NoServer:
            m_anotherCopy = m_fallback.isAnotherCopyRunning();
            break;
        }
    }
    return m_anotherCopy;
}

X11SelectionInstanceGuard::Claim X11SelectionInstanceGuard::claim()
{
    xcb_connection_t* connection = xcb_connect(m_displayName.isEmpty() ? nullptr : m_displayName.constData(), nullptr);
    const xcb_screen_t* screen = xcb_connection_has_error(connection) == 0
        ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data
        : nullptr;
    const auto atom = screen
        ? AdoptReply(xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(m_selectionName.size()), m_selectionName.constData()),
            nullptr))
        : AdoptReply<xcb_intern_atom_reply_t>(nullptr);
    if (!atom) {
        xcb_disconnect(connection);
        return Claim::NoServer;
    }
    const xcb_atom_t selection = atom->atom;

    // An owner must be a window; this one is never shown.
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t overrideRedirect = 1;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    // No other client's request runs between the look and the taking.
    xcb_grab_server(connection);
    const bool unowned = selectionOwner(connection, selection) == XCB_NONE;
    if (unowned)
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    xcb_ungrab_server(connection);
    const bool taken = unowned && selectionOwner(connection, selection) == window;
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return Claim::NoServer;
    }
    if (!taken) {
        xcb_disconnect(connection);
        return Claim::OwnedByAnother;
    }
    m_connection = connection;
    return Claim::Taken;
}

} // namespace aphorel
