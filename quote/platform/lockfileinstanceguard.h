#pragma once

#include "instanceguard.h"

#include <QLockFile>
#include <QString>

#include <memory>

// A per-user lock file in the runtime folder, held for as long as this object lives. A lock
// left behind by a copy that crashed is recognised by its dead process id and taken over.
class LockFileInstanceGuard : public InstanceGuard {
public:
    // The lock named after the program in the user's runtime folder.
    explicit LockFileInstanceGuard(const QString& programName);
    // A lock at an explicit path, for tests.
    static std::unique_ptr<LockFileInstanceGuard> atPath(const QString& lockPath);

    bool isAnotherCopyRunning() override;

private:
    struct AtPath { };
    LockFileInstanceGuard(AtPath, const QString& lockPath);

    QLockFile m_lock;
    bool m_decided = false;
    bool m_anotherCopy = false;
};
