#include "atomicreplace.h"

#include "filedescriptor.h"

#include <QRandomGenerator>

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace aphorel {

namespace {

constexpr char SavingInfix[] = ".saving-";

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

bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file system keeps no such thing for any file: FAT through FUSE answers ENOSYS to fchmod,
// FAT, exFAT and NTFS EOPNOTSUPP to ACLs and attributes.
bool isUnsupported(int error)
{
    return error == ENOSYS || error == EOPNOTSUPP;
}

// Gives the new file everything of the old one but its content: group, permissions with the
// access control list, and extended attributes. False where one of them cannot be had, since a
// file that silently lost an ACL or its group may open to people it was closed to, or close to
// people it was open to. What the file system cannot keep for any file is passed over, as long
// as the new file shows what the old one showed.
bool takeOverIdentity(const QByteArray& oldName, int oldFile, const struct stat& old, const QByteArray& newName,
                      int newFile)
{
    struct stat made { };
    if (::fstat(newFile, &made) != 0)
        return false;
    // Only a group the user belongs to can be given; a setgid folder may have given another.
    if (made.st_gid != old.st_gid && ::fchown(newFile, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    // Also where there is no ACL: the mode, and away with any ACL the folder handed down.
    if (perm_copy_fd(oldName.constData(), oldFile, newName.constData(), newFile, nullptr) != 0
        && (!isUnsupported(errno) || acl_extended_fd(oldFile) == 1))
        return false;
    // An ACL carries no set-id or sticky bits; the mode's group bits are the ACL's mask, which
    // setting them again leaves as it is.
    if (::fstat(newFile, &made) != 0
        || ((made.st_mode & 07777) != (old.st_mode & 07777) && ::fchmod(newFile, old.st_mode & 07777) != 0))
        return false;
    // The ACL travels above; the rest as attr_copy_fd's own list (/etc/xattr.conf) says. A file
    // system without attributes has none to lose.
    return attr_copy_fd(oldName.constData(), oldFile, newName.constData(), newFile, nullptr, nullptr) == 0
        || isUnsupported(errno);
}

// A name a writer gives its copy: "<file>.saving-" and a base-36 number.
bool isCopyName(const QByteArray& name, const QByteArray& prefix)
{
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return false;
    for (qsizetype at = prefix.size(); at < name.size(); ++at) {
        const char c = name[at];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

} // namespace

bool ReplaceAtomically(const QByteArray& path, const QByteArray& content, const std::optional<struct stat>& previous)
{
    // Everything happens relative to the folder: a path near PATH_MAX leaves no room for the
    // copy's longer name.
    const FileDescriptor folder(::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return false;
    const QByteArray name = nameOf(path);

    // The file the copy takes over from, open, so that what is copied is what was looked at.
    FileDescriptor old;
    struct stat oldStatus { };
    if (previous) {
        old = FileDescriptor(
            ::openat(folder.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!old.isOpen() || ::fstat(old.get(), &oldStatus) != 0 || !isSameFile(oldStatus, *previous)
            || !S_ISREG(oldStatus.st_mode))
            return false;
        // A new file would be the writer's own: another user's file, even one the user may
        // write, is never given away.
        if (oldStatus.st_uid != ::geteuid())
            return false;
        // A rename gives only this name the new content; any other name would keep the old.
        if (oldStatus.st_nlink > 1)
            return false;
    }

    // Private from the first moment: it takes the file's own permissions before a byte goes in,
    // so neither the writing nor a copy a kill leaves shows the content to anyone the file does
    // not. A new file gets what the user's umask gives any file.
    QByteArray temporary;
    FileDescriptor file;
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        temporary = name + SavingInfix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        file = FileDescriptor(::openat(folder.get(), temporary.constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, previous ? 0600 : 0666));
        if (!file.isOpen() && errno != EEXIST)
            return false;
    }
    if (!file.isOpen())
        return false;
    // Held until the copy has its place: a copy nobody holds is a killed writer's, which the
    // next writer removes.
    ::flock(file.get(), LOCK_EX | LOCK_NB);

    bool ok = !previous || takeOverIdentity(name, old.get(), oldStatus, temporary, file.get());
    ok = ok && WriteAll(file.get(), content) && ::fsync(file.get()) == 0;
    ok = ok && ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) == 0;
    if (!ok) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return false;
    }
    file.reset();
    // So that the rename itself survives a power loss; a failure here changes nothing we know.
    ::fsync(folder.get());
    return true;
}

void RemoveLeftoverSaves(const QByteArray& path)
{
    const QByteArray prefix = nameOf(path) + SavingInfix;
    DIR* entries = ::opendir(folderOf(path).constData());
    if (!entries)
        return;
    const int folder = ::dirfd(entries);
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (!isCopyName(name, prefix))
            continue;
        // Only a regular file of the user's, which no live writer holds and which has stood a
        // while: a writer locks its copy a moment after it makes it.
        const FileDescriptor copy(
            ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened { };
        if (!copy.isOpen() || ::fstat(copy.get(), &opened) != 0 || !S_ISREG(opened.st_mode)
            || opened.st_uid != ::geteuid() || ::time(nullptr) - opened.st_mtime < AbandonedAfter.count()
            || ::flock(copy.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file that was looked at, and not one made since under the same name.
        struct stat named { };
        if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(named, opened))
            ::unlinkat(folder, name.constData(), 0);
    }
    ::closedir(entries);
}

} // namespace aphorel
