#include "lockfileinstanceguard.h"

#include <QDir>
#include <QStandardPaths>

LockFileInstanceGuard::LockFileInstanceGuard(const QString& programName)
    : LockFileInstanceGuard(AtPath {},
                            QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                                .filePath(programName + QStringLiteral(".lock")))
{
}

std::unique_ptr<LockFileInstanceGuard> LockFileInstanceGuard::atPath(const QString& lockPath)
{
    return std::unique_ptr<LockFileInstanceGuard>(new LockFileInstanceGuard(AtPath {}, lockPath));
}

LockFileInstanceGuard::LockFileInstanceGuard(AtPath, const QString& lockPath)
    : m_lock(lockPath)
{
    // Only a dead owner makes a lock stale, never age alone: where the file system has no
    // native locks, Qt would otherwise hand a live copy's lock over after half a minute.
    m_lock.setStaleLockTime(0);
}

bool LockFileInstanceGuard::isAnotherCopyRunning()
{
    if (!m_decided) {
        m_decided = true;
        // tryLock removes a lock whose owner has died before it takes its own. When the lock
        // cannot be made at all (no runtime folder) we rather start than refuse to.
        m_anotherCopy = !m_lock.tryLock(0) && m_lock.error() == QLockFile::LockFailedError;
        // A copy killed between making the lock file and writing its process id into it leaves
        // a lock that names no owner, which Qt never calls stale. A live copy holds its lock
        // natively from the start, so a lock nobody holds natively is taken over.
        if (m_anotherCopy && m_lock.removeStaleLockFile())
            m_anotherCopy = !m_lock.tryLock(0) && m_lock.error() == QLockFile::LockFailedError;
    }
    return m_anotherCopy;
}
