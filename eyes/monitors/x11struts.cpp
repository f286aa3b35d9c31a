/*
 * Reads the panels' struts from the X server over Qt's xcb connection. It interns the three atoms
 * it needs, reads the root window's client list, and sends both strut requests for every client
 * before reading any reply. The partial strut is preferred over the whole-edge one. Without an X11
 * connection there is no result. If the atoms were never interned anywhere, the screen size comes
 * back with no struts.
 */
#include "x11struts.h"

#include "x11owners.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace glowerbox {

namespace {

// The 32-bit values of a property, or none. Errors (a client that has gone since it was
// listed) are taken here rather than left for Qt to report.
std::vector<std::uint32_t> valuesOf(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    // Passing an error pointer makes xcb hand a failed request's error back here instead of
    // queueing it as an event.
    xcb_generic_error_t* error = nullptr;
    const X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error));
    const X11Reply<xcb_generic_error_t> passedOver(error);
    // An absent property, or one of another format, gives no values.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, hence /4 for 32-bit words.
    return { values, values + xcb_get_property_value_length(reply.get()) / 4 };
}

std::optional<Strut> strutOf(const std::vector<std::uint32_t>& partial, const std::vector<std::uint32_t>& whole,
                             QSize screen)
{
    auto at = [](const std::vector<std::uint32_t>& values, std::size_t index) {
        return static_cast<int>(values[index]);
    };
    // The twelve partial values come in the Strut's field order: the four widths, then the first
    // and last pixel of each edge's stretch.
    if (partial.size() >= 12)
        return Strut {
            at(partial, 0), at(partial, 1), at(partial, 2), at(partial, 3), at(partial, 4),  at(partial, 5),
            at(partial, 6), at(partial, 7), at(partial, 8), at(partial, 9), at(partial, 10), at(partial, 11)
        };
    // The older property gives widths only, so each stretch covers its whole edge, e.g. y 0..767
    // on a 768-high screen.
    if (whole.size() >= 4)
        return Strut { at(whole, 0),
                       at(whole, 1),
                       at(whole, 2),
                       at(whole, 3),
                       0,
                       screen.height() - 1,
                       0,
                       screen.height() - 1,
                       0,
                       screen.width() - 1,
                       0,
                       screen.width() - 1 };
    return std::nullopt;
}

} // namespace

std::optional<ScreenStruts> X11ScreenStruts()
{
    // qGuiApp is null before the application object exists, and the X11 interface is null on other
    // platforms.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return std::nullopt;
    // Only the first screen of the connection is read.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    ScreenStruts result { QSize(screen->width_in_pixels, screen->height_in_pixels), {} };

    constexpr std::array<const char*, 3> names { "_NET_CLIENT_LIST", "_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT" };
    std::array<xcb_intern_atom_cookie_t, names.size()> atomCookies {};
    // only_if_exists is set, so a name nobody has interned comes back as XCB_ATOM_NONE rather than
    // being created. All requests go out before any reply is awaited.
    for (std::size_t index = 0; index < names.size(); ++index)
        atomCookies[index] = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(names[index])),
                                             names[index]);
    std::array<xcb_atom_t, names.size()> atoms {};
    for (std::size_t index = 0; index < names.size(); ++index) {
        const X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, atomCookies[index], nullptr));
        // A failed reply counts the same as an atom that does not exist.
        atoms[index] = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    }
    // Asked only if they exist: where nobody ever named them, no window carries them.
    if (atoms[0] == XCB_ATOM_NONE || (atoms[1] == XCB_ATOM_NONE && atoms[2] == XCB_ATOM_NONE))
        return result;

    // The length is in 32-bit units, so up to 65536 window ids are read.
    const std::vector<std::uint32_t> clients = valuesOf(
        connection, xcb_get_property(connection, 0, screen->root, atoms[0], XCB_ATOM_WINDOW, 0, 65536));
    // Every question first, then the answers: one wait for all the clients.
    std::vector<std::array<xcb_get_property_cookie_t, 2>> cookies;
    cookies.reserve(clients.size());
    for (const std::uint32_t client : clients)
        cookies.push_back({ xcb_get_property(connection, 0, client, atoms[1], XCB_ATOM_CARDINAL, 0, 12),
                            xcb_get_property(connection, 0, client, atoms[2], XCB_ATOM_CARDINAL, 0, 4) });
    for (const auto& [partial, whole] : cookies) {
        const std::vector<std::uint32_t> partialValues = valuesOf(connection, partial);
        const std::vector<std::uint32_t> wholeValues = valuesOf(connection, whole);
        // Clients that carry neither property are skipped.
        if (const std::optional<Strut> strut = strutOf(partialValues, wholeValues, result.screen))
            result.struts.append(*strut);
    }
    return result;
}

} // namespace glowerbox
