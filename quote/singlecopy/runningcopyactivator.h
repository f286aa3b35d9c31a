#pragma once

#include <QString>

namespace aphorel {

// Brings the copy of this program that already runs to the user's attention, for a second
// start that is about to end.
class RunningCopyActivator {
public:
    virtual ~RunningCopyActivator() = default;
    // Brings the running copy's main window, known by its title, to the front with the focus;
    // where a modal window of that copy is open over it, that window ends up in front.
    virtual void bringToFront(const QString& mainWindowTitle) = 0;
};

} // namespace aphorel
