/*
 * Desktop opener that passes each URL to Qt's desktop services.
 */
#pragma once

#include "desktopopener.h"

namespace aphorel {

class SystemDesktopOpener : public DesktopOpener {
public:
    void openUrl(const QUrl& url) override;
};

} // namespace aphorel
