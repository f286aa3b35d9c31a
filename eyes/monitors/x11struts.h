#pragma once

#include "workarea.h"

#include <QList>
#include <QSize>

#include <optional>

namespace glowerbox {

struct ScreenStruts {
    QSize screen; // the X screen's size in its own pixels, which struts count from
    QList<Strut> struts;
};

// The struts of the windows the window manager lists as its clients (_NET_CLIENT_LIST):
// _NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT, which claims its edges whole. Only a manager keeps
// panels clear, so without one that lists its clients there are none; off X11, nothing.
std::optional<ScreenStruts> X11ScreenStruts();

} // namespace glowerbox
