#pragma once

#include "desktopopener.h"

namespace glowerbox {

// The desktop's own handler; whether it manages to open the document is not our concern.
class SystemDesktopOpener final : public DesktopOpener {
public:
    void openUrl(const QUrl& url) override;
};

} // namespace glowerbox
