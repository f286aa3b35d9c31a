#pragma once

#include <QString>

namespace aphorel {

// Asks whether a top-level window of any program carries a given title.
class WindowFinder {
public:
    virtual ~WindowFinder() = default;
    // Only the whole title counts, letter case aside; the window's class does not matter.
    virtual bool hasTopLevelWindow(const QString& title) const = 0;
};

} // namespace aphorel
