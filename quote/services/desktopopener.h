#pragma once

#include <QUrl>

namespace aphorel {

// Hands a document, a web address or a "mailto:" address to the desktop's associated program.
// The eyes keep a twin in eyes/sheet/desktopopener.h.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual void openUrl(const QUrl& url) = 0;
};

} // namespace aphorel
