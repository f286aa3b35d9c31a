#pragma once

#include "desktopopener.h"
#include "messageboxshower.h"

#include <functional>

namespace glowerbox {

// What the sheet's pages reach outside themselves for.
struct SheetServices {
    std::function<void()> fullRedraw; // one full redraw of the eyes
    DesktopOpener& opener;
    MessageBoxShower& messageBox;
};

} // namespace glowerbox
