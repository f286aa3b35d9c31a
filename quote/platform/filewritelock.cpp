#include "filewritelock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace aphorel {

namespace {

bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

FileWriteLock::FileWriteLock(QByteArray lockPath, std::chrono::milliseconds patience)
    : m_path(std::move(lockPath))
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        // Never through a link, and a FIFO in the way must not block the open.
        FileDescriptor file(
            ::open(m_path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
        struct stat opened { };
        if (!file.isOpen() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
            m_state = State::Unavailable;
            return;
        }
        if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
            // The writer we waited for removes the file before it lets go; a lock on the
            // removed file keeps nobody out, so start again with the file now in its place.
            struct stat current { };
            if (::lstat(m_path.constData(), &current) == 0 && isSameFile(current, opened)) {
                m_file = std::move(file);
                m_state = State::Held;
                return;
            }
        } else if (errno != EWOULDBLOCK) {
            m_state = State::Unavailable;
            return;
        }
        file.reset();
        if (Clock::now() >= deadline) {
            m_state = State::Busy;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

FileWriteLock::~FileWriteLock()
{
    if (m_state == State::Held)
        ::unlink(m_path.constData());
}

} // namespace aphorel
