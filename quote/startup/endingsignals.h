#pragma once

#include "filedescriptor.h"

#include <functional>
#include <memory>

class QSocketNotifier;

namespace aphorel {

// SIGTERM, SIGHUP and SIGINT (a desktop logging out, a terminal closed, Ctrl+C) end the program
// the way its own Close does, from the event loop, so that everything it does at its end is done.
// The handler only wakes the event loop, through a pipe; `end` runs there.
//
// One object at a time; the handlers stay until it goes. Programs started from here get the
// default handlers back, as exec() gives every caught signal.
class EndingSignals {
public:
    explicit EndingSignals(std::function<void()> end);
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // One of the signals came, also before the event loop ran.
    bool hasArrived() const { return m_arrived; }

private:
    FileDescriptor m_readEnd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_end;
    bool m_arrived = false;
};

} // namespace aphorel
