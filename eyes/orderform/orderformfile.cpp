#include "orderformfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glowerbox {

namespace {

constexpr char PartSuffix[] = ".part";

// Any entry counts, whatever it is, and a link is looked at itself rather than followed.
bool entryExists(const QByteArray& path)
{
    struct stat status { };
    return ::lstat(path.constData(), &status) == 0;
}

bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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
// gives any new file, and writes it whole; a failed write takes the file away again. A written
// file is left open in `held`, locked, for the caller to close once it has its place: a .part
// file nobody holds is a killed writer's.
OrderFormFileResult createAndWrite(const QByteArray& path, std::string_view text, int& held)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == EEXIST)
            return OrderFormFileResult::AlreadyPresent;
        return OrderFormFileResult::CreateFailed;
    }
    ::flock(descriptor, LOCK_EX | LOCK_NB);
    if (writeAll(descriptor, text) && ::fsync(descriptor) == 0) {
        held = descriptor;
        return OrderFormFileResult::Written;
    }
    ::unlink(path.constData());
    ::close(descriptor);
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

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// "order.txt." with a base-36 number and ".part": the names a writer gives its file.
bool isPartName(const QByteArray& name, const QByteArray& prefix)
{
    if (!name.startsWith(prefix) || !name.endsWith(PartSuffix))
        return false;
    const qsizetype end = name.size() - qsizetype(sizeof PartSuffix - 1);
    if (end <= prefix.size())
        return false;
    for (qsizetype at = prefix.size(); at < end; ++at) {
        const char c = name[at];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// Removes the .part files of writers that were killed: regular files of this user that no live
// writer holds and that have stood a while, since a writer locks its file a moment after making
// it. Anything else named so is left alone.
void removeAbandonedParts(const QByteArray& path)
{
    const QByteArray prefix = path.mid(path.lastIndexOf('/') + 1) + '.';
    DIR* entries = ::opendir(folderOf(path).constData());
    if (!entries)
        return;
    const int folder = ::dirfd(entries);
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (!isPartName(name, prefix))
            continue;
        const int part = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (part < 0)
            continue;
        struct stat opened { };
        struct stat named { };
        if (::fstat(part, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
            && ::time(nullptr) - opened.st_mtime >= AbandonedPartAfter.count() && ::flock(part, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(named, opened))
            ::unlinkat(folder, name.constData(), 0);
        ::close(part);
    }
    ::closedir(entries);
}

} // namespace

OrderFormFileResult WriteOrderFormIfAbsent(const QString& name, std::string_view text)
{
    const QByteArray path = QFile::encodeName(name);
    removeAbandonedParts(path);
    if (entryExists(path))
        return OrderFormFileResult::AlreadyPresent;

    QByteArray temporary;
    int held = -1;
    OrderFormFileResult written = OrderFormFileResult::AlreadyPresent;
    for (int attempt = 0; attempt < 100 && written == OrderFormFileResult::AlreadyPresent; ++attempt) {
        temporary = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + PartSuffix;
        written = createAndWrite(temporary, text, held);
    }
    if (written == OrderFormFileResult::WriteFailed)
        return written;
    if (written != OrderFormFileResult::Written) {
        // Someone may have made the entry meanwhile: theirs stays.
        return entryExists(path) ? OrderFormFileResult::AlreadyPresent : OrderFormFileResult::CreateFailed;
    }
    const Placing placing = placeWithoutReplacing(temporary, path);
    if (placing != Placing::Placed)
        ::unlink(temporary.constData());
    ::close(held);
    switch (placing) {
    case Placing::Placed:
        return OrderFormFileResult::Written;
    case Placing::Taken:
        return OrderFormFileResult::AlreadyPresent;
    case Placing::Unsupported: {
        int direct = -1;
        const OrderFormFileResult result = createAndWrite(path, text, direct);
        if (direct >= 0)
            ::close(direct);
        return result;
    }
    case Placing::Failed:
        break;
    }
    return OrderFormFileResult::WriteFailed;
}

} // namespace glowerbox
