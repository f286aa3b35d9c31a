#pragma once

namespace aphorel {

// Tells whether another copy of the program is already running.
class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;
    virtual bool isAnotherCopyRunning() = 0;
};

} // namespace aphorel
