#include "orderformtoopen.h"

#include "fileurl.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace glowerbox {

namespace {

bool mayBeOpened(const struct stat& entry, const std::optional<FileIdentity>& written)
{
    if (!S_ISREG(entry.st_mode))
        return false;
    if (written && FileIdentity::of(entry) == *written)
        return true;
    return entry.st_uid == ::geteuid() && entry.st_nlink == 1;
}

} // namespace

std::optional<QByteArray> OrderFormToOpen(const QString& path, const std::optional<FileIdentity>& written)
{
    const QByteArray name = QFile::encodeName(path);
    QByteArray absolute = name;
    if (!name.startsWith('/')) {
        const std::optional<QByteArray> folder = CurrentFolder();
        if (!folder)
            return std::nullopt;
        absolute = *folder + (folder->endsWith('/') ? "" : "/") + name;
    }
    struct stat entry { };
    if (::fstatat(AT_FDCWD, absolute.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        // A path longer than the system resolves leads nowhere else either: nobody can open it
        // by that path. The entry itself is looked at from the current folder.
        if (errno != ENAMETOOLONG || ::fstatat(AT_FDCWD, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
    }
    if (!mayBeOpened(entry, written))
        return std::nullopt;
    return absolute;
}

} // namespace glowerbox
