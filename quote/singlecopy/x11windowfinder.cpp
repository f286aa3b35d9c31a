/*
 * Walks the application connection's top-level windows and reports a match when a readable title
 * equals the asked title, ignoring letter case; untitled windows are skipped.
 */
#include "x11windowfinder.h"

#include "x11connection.h"

namespace aphorel {

bool X11WindowFinder::hasTopLevelWindow(const QString& title) const
{
    const std::optional<X11Connection> x11 = X11Connection::ofApplication();
    if (!x11)
        return false;
    for (const xcb_window_t window : x11->topLevelWindows()) {
        const std::optional<QString> windowTitle = x11->title(window);
        if (windowTitle && windowTitle->compare(title, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace aphorel
