#pragma once

#include "instanceguard.h"
#include "runningcopyactivator.h"

#include <functional>
#include <vector>

namespace aphorel {

// The one running copy of a user's session, told by several guards, each of which sees copies
// the others may miss: the session bus those of the session whatever their display, the lock
// file those of this user on this machine with or without a bus, the X selection those on this X
// display. A copy holds every guard it can reach, so that a later start finds it through
// whichever it can reach itself. Every start asks the guards in the same order and stops at the
// first that sees a copy, so of copies started together one runs.
//
// The running copy is brought forward the way it was found: over the bus, where the bus found
// it, else through the window system.
class SingleCopy : public InstanceGuard, public RunningCopyActivator {
public:
    struct Guard {
        std::reference_wrapper<InstanceGuard> guard;
        std::reference_wrapper<RunningCopyActivator> activator;
    };
    explicit SingleCopy(std::vector<Guard> guards);

    bool isAnotherCopyRunning() override;
    void bringToFront(const QString& mainWindowTitle) override;

private:
    std::vector<Guard> m_guards;
    const Guard* m_finder = nullptr;
    bool m_decided = false;
};

} // namespace aphorel
