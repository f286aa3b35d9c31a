#pragma once

#include <QByteArray>

#include <optional>

namespace glowerbox {

// Keeps GTK's accessibility bridge out of the program while Qt loads its platform theme. Where
// Qt takes GTK's theme (GNOME desktops; Debian's Qt recommends the plugin), the plugin starts
// GTK, whose bridge serves a second, empty application of the program's name on the
// accessibility bus beside Qt's: a screen reader or script that takes the first by name finds
// nothing. GTK leaves its bridge out when NO_AT_BRIDGE is set as it starts.
//
// The variable is set only from construction to release(): the environment is what the
// programs started later inherit (the desktop's opener and what it opens, a browser, an
// editor), and one started with NO_AT_BRIDGE would be silent to a screen reader. Release puts
// back whatever the variable was, set or not. Make one right before QApplication and release
// it right after. The viewer keeps a twin in quote/startup/gtkbridgeblocker.h.
class GtkBridgeBlocker {
public:
    GtkBridgeBlocker();
    ~GtkBridgeBlocker();
    GtkBridgeBlocker(const GtkBridgeBlocker&) = delete;
    GtkBridgeBlocker& operator=(const GtkBridgeBlocker&) = delete;

    void release();

private:
    bool m_blocking = true;
    std::optional<QByteArray> m_before;
};

} // namespace glowerbox
