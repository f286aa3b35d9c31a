#include "filewritelock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

namespace {

bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

FileWriteLock::FileWriteLock(QByteArray lockPath)
    : m_path(std::move(lockPath))
{
    // A writer that lets go removes the file first; a lock taken on the removed file keeps
    // nobody out, so it is taken again on the file now in its place. Each round needs another
    // writer to have come and gone meanwhile, so a few are plenty.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Never through a link, and a FIFO in the way must not block the open.
        FileDescriptor file(
            ::open(m_path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
        struct stat opened { };
        if (!file.isOpen() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
            m_state = State::Unavailable;
            return;
        }
        // Another user's file (one left open to all in a shared folder) is no writer of ours, and
        // one held would keep every write out for good.
        if (opened.st_uid != ::geteuid()) {
            m_state = State::Unavailable;
            return;
        }
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            m_state = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
            return;
        }
        struct stat current { };
        if (::lstat(m_path.constData(), &current) == 0 && isSameFile(current, opened)) {
            m_file = std::move(file);
            m_state = State::Held;
            return;
        }
    }
    m_state = State::Busy;
}

FileWriteLock::~FileWriteLock()
{
    if (m_state == State::Held)
        ::unlink(m_path.constData());
}

} // namespace aphorel
