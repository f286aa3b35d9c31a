#pragma once

#include "desktopopener.h"

namespace aphorel {

class SystemDesktopOpener : public DesktopOpener {
public:
    void open(const QUrl& url) override;
};

} // namespace aphorel
