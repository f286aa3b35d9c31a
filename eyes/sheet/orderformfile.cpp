#include "orderformfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glowerbox {

namespace {

// Any entry counts, whatever it is, and a link is looked at itself rather than followed.
bool entryExists(const QByteArray& path)
{
    struct stat status { };
    return ::lstat(path.constData(), &status) == 0;
}

bool writeAll(int descriptor, std::string_view text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t done = ::write(descriptor, text.data() + written, text.size() - written);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        written += static_cast<std::size_t>(done);
    }
    return true;
}

// Creates the file exclusively, never through a link, with the permissions the user's umask
// gives any new file, and writes it whole; a failed write takes the file away again.
OrderFormFileResult createAndWrite(const QByteArray& path, std::string_view text)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == EEXIST)
            return OrderFormFileResult::AlreadyPresent;
        return OrderFormFileResult::CreateFailed;
    }
    bool ok = writeAll(descriptor, text) && ::fsync(descriptor) == 0;
    ok = ::close(descriptor) == 0 && ok;
    if (ok)
        return OrderFormFileResult::Written;
    ::unlink(path.constData());
    return OrderFormFileResult::WriteFailed;
}

bool isUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

enum class Placing { Placed, Taken, Unsupported, Failed };

// Gives the temporary file its final name only where that name is free.
Placing placeWithoutReplacing(const QByteArray& temporary, const QByteArray& path)
{
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return Placing::Placed;
    if (errno == EEXIST)
        return Placing::Taken;
    if (!isUnsupported(errno))
        return Placing::Failed;
    if (::link(temporary.constData(), path.constData()) == 0) {
        ::unlink(temporary.constData());
        return Placing::Placed;
    }
    if (errno == EEXIST)
        return Placing::Taken;
    return isUnsupported(errno) ? Placing::Unsupported : Placing::Failed;
}

} // namespace

OrderFormFileResult WriteOrderFormIfAbsent(const QString& name, std::string_view text)
{
    const QByteArray path = QFile::encodeName(name);
    if (entryExists(path))
        return OrderFormFileResult::AlreadyPresent;

    QByteArray temporary;
    OrderFormFileResult written = OrderFormFileResult::AlreadyPresent;
    for (int attempt = 0; attempt < 100 && written == OrderFormFileResult::AlreadyPresent; ++attempt) {
        temporary = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
        written = createAndWrite(temporary, text);
    }
    if (written == OrderFormFileResult::WriteFailed)
        return written;
    if (written != OrderFormFileResult::Written) {
        // Someone may have made the entry meanwhile: theirs stays.
        return entryExists(path) ? OrderFormFileResult::AlreadyPresent : OrderFormFileResult::CreateFailed;
    }
    switch (placeWithoutReplacing(temporary, path)) {
    case Placing::Placed:
        return OrderFormFileResult::Written;
    case Placing::Taken:
        ::unlink(temporary.constData());
        return OrderFormFileResult::AlreadyPresent;
    case Placing::Unsupported:
        ::unlink(temporary.constData());
        return createAndWrite(path, text);
    case Placing::Failed:
        break;
    }
    ::unlink(temporary.constData());
    return OrderFormFileResult::WriteFailed;
}

} // namespace glowerbox
