#pragma once

#include <QString>

#include <sys/types.h>

class OrdinaryUser;

// Another process that holds an flock on `path` (made if missing), as a live copy holds its
// lock or a writer in the middle of its write holds the writers' lock, until this object goes.
// Given a user, that process becomes the user first.
class LockHolder {
public:
    explicit LockHolder(const QString& path, const OrdinaryUser* user = nullptr);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool isHolding() const { return m_holding; }

private:
    pid_t m_child = -1;
    bool m_holding = false;
};
