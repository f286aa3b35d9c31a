#pragma once

#include <QUrl>

namespace aphorel {

// Hands a document, a web address or a "mailto:" address to the desktop's associated program.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual void open(const QUrl& url) = 0;
};

} // namespace aphorel
