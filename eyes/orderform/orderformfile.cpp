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

// The system's generator, not global(): a process forked from another would draw the very
// names its parent draws next.
QByteArray newPartName(const QByteArray& path)
{
    return path + '.' + QByteArray::number(QRandomGenerator::system()->generate(), 36) + PartSuffix;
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

// Creates a new, locked .part file beside `path`, holding `text`; its name goes to `temporary`.
OrderFormFileResult createPart(const QByteArray& path, std::string_view text, QByteArray& temporary, int& held)
{
    OrderFormFileResult created = OrderFormFileResult::AlreadyPresent;
    for (int attempt = 0; attempt < 100 && created == OrderFormFileResult::AlreadyPresent; ++attempt) {
        temporary = newPartName(path);
        created = createAndWrite(temporary, text, held);
    }
    return created;
}

// Whether the file system beside `path` places files without replacing, tried on an empty .part
// file: renamed to another free name that way, or linked to one. Anything but a plain "cannot"
// counts as "can", so that an empty order form is only ever taken over where no writer could
// have placed the form without leaving one.
bool canPlaceWithoutReplacing(const QByteArray& path)
{
    QByteArray probe;
    int held = -1;
    if (createPart(path, {}, probe, held) != OrderFormFileResult::Written)
        return true;
    QByteArray moved = newPartName(path);
    int renamed = -1;
    for (int attempt = 0; attempt < 100; ++attempt, moved = newPartName(path)) {
        renamed = ::renameat2(AT_FDCWD, probe.constData(), AT_FDCWD, moved.constData(), RENAME_NOREPLACE);
        if (renamed == 0 || errno != EEXIST)
            break;
    }
    bool can = true;
    if (renamed == 0) {
        probe = moved;
    } else if (isUnsupported(errno)) {
        if (::link(probe.constData(), moved.constData()) == 0)
            ::unlink(moved.constData());
        else
            can = !isUnsupported(errno);
    }
    ::unlink(probe.constData());
    ::close(held);
    return can;
}

// What a writer killed between taking the name and renaming the form over it leaves: an empty
// regular file of this user with no other name.
bool isEmptyFileOfThisUser(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_size == 0 && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

// Renames the temporary file over `path` while that is still the empty file `taken`, so that
// nothing but an empty file taken for the form is ever replaced.
Placing replaceEmptyFile(const QByteArray& temporary, const QByteArray& path, const struct stat& taken)
{
    struct stat now { };
    if (::fstatat(AT_FDCWD, path.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return Placing::Failed;
    if (!isSameFile(now, taken) || !S_ISREG(now.st_mode) || now.st_size != 0)
        return Placing::Taken;
    return ::rename(temporary.constData(), path.constData()) == 0 ? Placing::Placed : Placing::Failed;
}

// For file systems that can place a file neither way: takes the name with an empty file,
// created exclusively, then renames the form over it.
Placing takeNameAndReplace(const QByteArray& temporary, const QByteArray& path)
{
    const int name = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (name < 0)
        return errno == EEXIST ? Placing::Taken : Placing::Failed;
    struct stat taken { };
    const bool known = ::fstat(name, &taken) == 0;
    // Closed before the rename: FUSE keeps a replaced file that is still open under a hidden name.
    ::close(name);
    const Placing placing = known ? replaceEmptyFile(temporary, path, taken) : Placing::Failed;
    struct stat now { };
    if (placing == Placing::Failed && known && ::fstatat(AT_FDCWD, path.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
        && isSameFile(now, taken) && now.st_size == 0)
        ::unlink(path.constData());
    return placing;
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

OrderFormWrite WriteOrderFormIfAbsent(const QString& name, std::string_view text)
{
    const QByteArray path = QFile::encodeName(name);
    removeAbandonedParts(path);
    struct stat existing { };
    const bool exists = ::lstat(path.constData(), &existing) == 0;
    if (exists && (!isEmptyFileOfThisUser(existing) || canPlaceWithoutReplacing(path)))
        return { OrderFormFileResult::AlreadyPresent, std::nullopt };

    QByteArray temporary;
    int held = -1;
    const OrderFormFileResult written = createPart(path, text, temporary, held);
    if (written == OrderFormFileResult::WriteFailed)
        return { written, std::nullopt };
    if (written != OrderFormFileResult::Written) {
        // Someone may have made the entry meanwhile: theirs stays.
        return { exists || entryExists(path) ? OrderFormFileResult::AlreadyPresent : OrderFormFileResult::CreateFailed,
                 std::nullopt };
    }
    struct stat form { };
    const bool known = ::fstat(held, &form) == 0;

    Placing placing = Placing::Failed;
    if (exists) {
        placing = replaceEmptyFile(temporary, path, existing);
    } else {
        placing = placeWithoutReplacing(temporary, path);
        if (placing == Placing::Unsupported)
            placing = takeNameAndReplace(temporary, path);
    }
    if (placing != Placing::Placed)
        ::unlink(temporary.constData());
    ::close(held);
    switch (placing) {
    case Placing::Placed:
        return { OrderFormFileResult::Written, known ? std::optional(FileIdentity::of(form)) : std::nullopt };
    case Placing::Taken:
        return { OrderFormFileResult::AlreadyPresent, std::nullopt };
    case Placing::Unsupported:
    case Placing::Failed:
        break;
    }
    return { OrderFormFileResult::WriteFailed, std::nullopt };
}

} // namespace glowerbox
