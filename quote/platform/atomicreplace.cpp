/*
 * Puts new file content in place through a temporary sibling that is written, flushed to disk and
 * then renamed over the target, and removes temporaries that interrupted writers left. Both
 * functions build the temporary's name from the same "<name>.saving-" prefix, so the sweep matches
 * only files a save of that path could have made.
 */
#include "atomicreplace.h"

#include "filedescriptor.h"

#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace aphorel {

namespace {

constexpr char SavingInfix[] = ".saving-";

// A path without a slash lies in the current folder, and "/x" lies in the root; "/a/b" gives "/a".
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool writeAll(int descriptor, const QByteArray& content)
{
    qsizetype written = 0;
    while (written < content.size()) {
        // Write may take only part of the content, so the loop goes on from where it stopped;
        // EINTR retries, and any other failure or a zero count gives up.
        const ssize_t done = ::write(descriptor, content.constData() + written,
                                     static_cast<size_t>(content.size() - written));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        written += done;
    }
    return true;
}

} // namespace

bool ReplaceAtomically(const QByteArray& path, const QByteArray& content, const std::optional<struct stat>& previous)
{
    // Made with 0666 so that the user's umask decides a new file's permissions, as for any file.
    QByteArray temporary;
    FileDescriptor file;
    // Up to 100 random names are tried: O_EXCL makes a taken name fail with EEXIST, which only
    // moves on to the next, while any other error gives up at once.
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        temporary = path + SavingInfix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        file = FileDescriptor(
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.isOpen() && errno != EEXIST)
            return false;
    }
    if (!file.isOpen())
        return false;

    bool ok = writeAll(file.get(), content);
    if (ok && previous) {
        // Permission bits, setuid, setgid and sticky included, carry over, and failing to set them
        // fails the whole replace.
        ok = ::fchmod(file.get(), previous->st_mode & 07777) == 0;
        // Only the superuser can give a file away; anyone else keeps it as their own.
        if (previous->st_uid != ::geteuid() || previous->st_gid != ::getegid()) {
            // The result is ignored: a refused chown leaves the file with this user and the save
            // still goes ahead.
            [[maybe_unused]] const int given = ::fchown(file.get(), previous->st_uid, previous->st_gid);
        }
    }
    // The data must reach the disk before the rename, or a crash could leave the renamed file
    // without it.
    ok = ok && ::fsync(file.get()) == 0;
    // Release hands the descriptor over so that close's own result is seen.
    const int closed = ::close(file.release());
    ok = ok && closed == 0 && ::rename(temporary.constData(), path.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    // So that the rename itself survives a power loss; a failure here changes nothing we know.
    const FileDescriptor folder(::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen())
        ::fsync(folder.get());
    return true;
}

void RemoveLeftoverSaves(const QByteArray& path)
{
    const QByteArray folder = folderOf(path);
    const QByteArray prefix = nameOf(path) + SavingInfix;
    DIR* entries = ::opendir(folder.constData());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        // Only names with something after the prefix count, so a file named exactly
        // "<name>.saving-" stays.
        if (name.startsWith(prefix) && name.size() > prefix.size())
            ::unlinkat(::dirfd(entries), name.constData(), 0);
    }
    ::closedir(entries);
}

} // namespace aphorel
