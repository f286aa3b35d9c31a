#pragma once

#include "filedescriptor.h"
#include "instanceguard.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace aphorel {

class UserFolders;

// A per-user lock file, held with flock() for as long as this object lives. The kernel lets go
// of it when the process ends however it ends, so a copy that crashed or was killed never keeps
// the next one from starting.
//
// The lock lives only in folders private to the user: the runtime folder (XDG_RUNTIME_DIR)
// where that is usable, and "<cache folder>/<program>", made with mode 0700, where the lock's
// name carries the host's, since a home folder may be shared between machines. The running copy
// holds a lock in each that takes one, so that a start without the runtime folder (su, cron)
// finds it too; where none can be made the program starts anyway, since two copies are better
// than none.
class LockFileInstanceGuard : public InstanceGuard {
public:
    explicit LockFileInstanceGuard(const QString& programName);
    LockFileInstanceGuard(const QString& programName, const UserFolders& folders);
    ~LockFileInstanceGuard() override;
    // A lock at an explicit path, for tests.
    static std::unique_ptr<LockFileInstanceGuard> atPath(const QString& lockPath);

    bool isAnotherCopyRunning() override;

    // Where this copy holds its lock, once asked; empty when it holds none.
    QString heldLockPath() const;

private:
    struct Place {
        enum class Kind {
            System, // used only when it is private already
            OwnMade, // made when needed, its permissions put right
            AsGiven, // a test's folder, taken as it is
        };
        QByteArray folder;
        QByteArray name;
        Kind kind;
        QByteArray path() const { return folder + '/' + name; }
    };
    explicit LockFileInstanceGuard(QList<Place> places);
    enum class Preparation { MakeWhereMissing, LookOnly };
    static bool isUsable(const Place& place, Preparation preparation);

    struct HeldLock {
        qsizetype place;
        FileDescriptor file;
    };

    QList<Place> m_places;
    std::vector<HeldLock> m_locks;
    bool m_decided = false;
    bool m_anotherCopy = false;
};

} // namespace aphorel
