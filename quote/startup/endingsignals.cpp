/*
 * Installs handlers for the three ending signals that write one byte into a non-blocking pipe. A
 * QSocketNotifier on the read end then calls `end` from the event loop. The write end sits in a
 * file-wide variable the handler can reach, so one object owns it at a time.
 */
#include "endingsignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace aphorel {

namespace {

constexpr std::array EndingSignalNumbers { SIGTERM, SIGHUP, SIGINT };

// The pipe's write end, for the handler; -1 while no object is alive.
volatile sig_atomic_t writeEnd = -1;

void wakeEventLoop(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

void setHandlers(void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : EndingSignalNumbers)
        ::sigaction(number, &action, nullptr);
}

} // namespace

EndingSignals::EndingSignals(std::function<void()> end)
    : m_end(std::move(end))
{
    int ends[2];
    // If the pipe cannot be made, no handler is installed and the signals keep their default
    // effect.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = FileDescriptor(ends[0]);
    writeEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd.get(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        // The read end is non-blocking, so this loop drains every queued byte and stops once the
        // pipe is empty, instead of blocking.
        while (::read(m_readEnd.get(), bytes, sizeof bytes) > 0) { }
        m_arrived = true;
        m_end();
    });
    // Handlers go in last, once the pipe and notifier exist for them to reach.
    setHandlers(wakeEventLoop);
}

EndingSignals::~EndingSignals()
{
    if (writeEnd < 0)
        return;
    setHandlers(SIG_DFL);
    ::close(writeEnd);
    writeEnd = -1;
}

} // namespace aphorel
