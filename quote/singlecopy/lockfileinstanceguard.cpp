#include "lockfileinstanceguard.h"

#include "userfolders.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

namespace {

enum class Attempt { Held, HeldByAnother, Unavailable };

QByteArray hostName()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0')
        return "localhost";
    return host;
}

// A folder only this user can change, so that nobody else can make, hold or remove the lock.
bool isPrivateFolder(const QByteArray& folder)
{
    struct stat status { };
    return ::lstat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 077) == 0;
}

// Makes the folder where missing, and puts right the permissions of a folder of ours that
// someone loosened.
bool makePrivateFolder(const QByteArray& folder)
{
    MakeFolderPath(folder);
    struct stat status { };
    if (::lstat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 077) != 0)
        ::chmod(folder.constData(), 0700);
    return isPrivateFolder(folder);
}

// Whether a live process holds the lock at `path`; a missing file, or anything that is not a
// regular file, is held by nobody.
bool isHeldByAnother(const QByteArray& path)
{
    struct stat status { };
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return file.isOpen() && ::flock(file.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

Attempt tryToLock(const QByteArray& path, FileDescriptor& held)
{
    // A device or FIFO in the way is not even opened.
    struct stat status { };
    if (::lstat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return Attempt::Unavailable;
    FileDescriptor file(
        ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!file.isOpen())
        return isHeldByAnother(path) ? Attempt::HeldByAnother : Attempt::Unavailable;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return Attempt::Unavailable;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Attempt::HeldByAnother : Attempt::Unavailable;
    // Who holds it, for a person who looks, in the form Qt's own lock files have.
    const QByteArray owner = QByteArray::number(::getpid()) + '\n'
        + QFile::encodeName(QCoreApplication::applicationName()) + '\n' + hostName() + '\n';
    if (::ftruncate(file.get(), 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(file.get(), owner.constData(),
                                                          static_cast<size_t>(owner.size()), 0);
    }
    held = std::move(file);
    return Attempt::Held;
}

// The host's name as part of a file name.
QByteArray hostNameForFile()
{
    QByteArray name = hostName();
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-';
        if (!plain)
            c = '_';
    }
    return name;
}

} // namespace

LockFileInstanceGuard::LockFileInstanceGuard(const QString& programName)
    : LockFileInstanceGuard(programName, UserFolders::ofThisProcess())
{
}

LockFileInstanceGuard::LockFileInstanceGuard(const QString& programName, const UserFolders& folders)
{
    const QByteArray program = QFile::encodeName(programName);
    const QByteArray runtime = folders.runtimeDir();
    if (!runtime.isEmpty())
        m_places.append({ runtime, program + ".lock", Place::Kind::System });
    const QByteArray cache = folders.cacheHome();
    if (!cache.isEmpty())
        m_places.append({ cache + '/' + program, program + '-' + hostNameForFile() + ".lock", Place::Kind::OwnMade });
}

LockFileInstanceGuard::LockFileInstanceGuard(QList<Place> places)
    : m_places(std::move(places))
{
}

LockFileInstanceGuard::~LockFileInstanceGuard() = default;

std::unique_ptr<LockFileInstanceGuard> LockFileInstanceGuard::atPath(const QString& lockPath)
{
    const QByteArray path = QFile::encodeName(lockPath);
    const qsizetype slash = path.lastIndexOf('/');
    const Place place { slash < 0 ? QByteArray(".") : path.left(slash), path.mid(slash + 1), Place::Kind::AsGiven };
    return std::unique_ptr<LockFileInstanceGuard>(new LockFileInstanceGuard(QList<Place> { place }));
}

bool LockFileInstanceGuard::isUsable(const Place& place, Preparation preparation)
{
    switch (place.kind) {
    case Place::Kind::System:
        return isPrivateFolder(place.folder);
    case Place::Kind::OwnMade:
        return preparation == Preparation::MakeWhereMissing ? makePrivateFolder(place.folder)
                                                            : isPrivateFolder(place.folder);
    case Place::Kind::AsGiven:
        return true;
    }
    return false;
}

bool LockFileInstanceGuard::isAnotherCopyRunning()
{
    if (m_decided)
        return m_anotherCopy;
    m_decided = true;
    // A lock in every place that takes one: a start that sees only some of them (su or cron,
    // without the runtime folder) must still find this copy.
    for (qsizetype index = 0; index < m_places.size(); ++index) {
        const Place& place = m_places[index];
        if (!isUsable(place, Preparation::MakeWhereMissing))
            continue;
        FileDescriptor lock;
        const Attempt attempt = tryToLock(place.path(), lock);
        if (attempt == Attempt::HeldByAnother) {
            m_locks.clear();
            m_anotherCopy = true;
            return true;
        }
        if (attempt == Attempt::Held)
            m_locks.push_back({ index, std::move(lock) });
    }
    // A copy that started while a place was unusable (a full runtime folder, say) holds its lock
    // in another one.
    for (qsizetype index = 0; index < m_places.size(); ++index) {
        const Place& place = m_places[index];
        const bool held = std::any_of(m_locks.cbegin(), m_locks.cend(),
                                      [&](const HeldLock& lock) { return lock.place == index; });
        if (!held && isUsable(place, Preparation::LookOnly) && isHeldByAnother(place.path())) {
            m_locks.clear();
            m_anotherCopy = true;
        }
    }
    return m_anotherCopy;
}

QString LockFileInstanceGuard::heldLockPath() const
{
    if (m_locks.empty())
        return {};
    return QFile::decodeName(m_places[m_locks.front().place].path());
}

} // namespace aphorel
