#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace aphorel {

// A reply, event or error of the X server, freed with its owner: no code of ours calls free()
// on one. The eyes keep a twin in eyes/x11/x11owners.h.
struct X11ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using X11Reply = std::unique_ptr<T, X11ReplyFree>;

template <typename T>
X11Reply<T> AdoptReply(T* reply)
{
    return X11Reply<T>(reply);
}

// Qt's own connection to the X server, with the few requests the viewer's X11 services make
// where Qt has no API: atoms, window properties, the top-level windows, and what the window
// manager says it supports. Replies are waited for at once, so every call is a round trip,
// but an atom is asked for only once per connection object.
class X11Connection {
public:
    // The application's connection; none without a QGuiApplication on Qt's X11 platform.
    static std::optional<X11Connection> ofApplication();

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char* name) const;

    // The windows the window manager lists as its clients, or the root window's children where
    // no manager keeps the list (a bare server, where they are the top-level windows).
    std::vector<xcb_window_t> topLevelWindows() const;
    // _NET_WM_NAME where set (UTF-8), else WM_NAME.
    std::optional<QString> title(xcb_window_t window) const;
    // The raw bytes of an 8-bit property (any type), or nothing when the window lacks it.
    std::optional<QByteArray> bytes(xcb_window_t window, xcb_atom_t property) const;
    // The values of a 32-bit property of the given type; empty when the window lacks it.
    std::vector<std::uint32_t> values(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    bool isViewable(xcb_window_t window) const;
    // Where the window's top-left corner lies on the screen, in the server's pixels; nothing
    // once the window is gone.
    std::optional<std::pair<int, int>> positionOnScreen(xcb_window_t window) const;

    // Whether an EWMH window manager runs: its check window exists and names itself.
    bool managerRuns() const;
    // Whether such a manager runs and lists the hint among those it supports.
    bool managerSupports(const char* hint) const;

    // A client message about the window to the window manager, as EWMH sends them: to the root,
    // for whoever redirects its substructure.
    void sendToManager(xcb_window_t window, xcb_atom_t type, const std::array<std::uint32_t, 5>& data) const;
    // Waits until the server has handled every request sent so far.
    void sync() const;

private:
    X11Connection(xcb_connection_t* connection, xcb_window_t root);

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    // Atoms never change while the server runs; looking over every window would otherwise
    // ask again for the same few on each one.
    mutable QHash<QByteArray, xcb_atom_t> m_atoms;
};

} // namespace aphorel
