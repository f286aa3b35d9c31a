#include "regularfile.h"

#include "filedescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

RegularFileRead ReadRegularFile(const QByteArray& name, qint64 sizeLimit)
{
    using Outcome = RegularFileRead::Outcome;
    // Looking first spares a device the side effects of being opened at all.
    struct stat status { };
    if (::stat(name.constData(), &status) != 0)
        return { errno == ENOENT || errno == ENOTDIR ? Outcome::Missing : Outcome::Unreadable, {} };
    if (!S_ISREG(status.st_mode))
        return { Outcome::Unreadable, {} };

    // The entry may have been swapped meanwhile: open without blocking and look again at what
    // was opened.
    const FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return { errno == ENOENT ? Outcome::Missing : Outcome::Unreadable, {} };
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > sizeLimit)
        return { Outcome::Unreadable, {} };

    // Read one byte past the limit, so a file that grew after fstat is caught as well.
    QByteArray content(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (filled > sizeLimit)
                return { Outcome::Unreadable, {} };
            content.resize(std::min<qsizetype>(content.size() * 2, sizeLimit + 1));
        }
        const ssize_t got = ::read(file.get(), content.data() + filled, static_cast<size_t>(content.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return { Outcome::Unreadable, {} };
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > sizeLimit)
        return { Outcome::Unreadable, {} };
    content.truncate(filled);
    return { Outcome::Read, content };
}

} // namespace aphorel
