#pragma once

class QUrl;

namespace glowerbox {

// Asks the desktop to open a document with its default application. Tests record the calls.
// The viewer keeps a twin in quote/services/desktopopener.h.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual void openUrl(const QUrl& url) = 0;
};

} // namespace glowerbox
