#pragma once

#include "filedescriptor.h"

#include <QByteArray>

namespace aphorel {

// Keeps other writers of a file out while this object lives: an flock() on "<file>.lock". The
// kernel drops the lock with its holder, so a writer that was killed holds nobody up: the lock
// file it leaves behind is taken over by the next writer, which removes it when done.
//
// It never waits: a lock another writer holds is Busy at once, and whoever wants to wait tries
// again later (the viewer from its write queue's thread, which may wait).
class FileWriteLock {
public:
    enum class State {
        Held, // ours until this object goes
        Busy, // another writer holds it
        Unavailable, // no lock can be made there: something else is in the way (another user's
        // file among them), the folder is read-only or full, or the file system has no locks
    };

    explicit FileWriteLock(QByteArray lockPath);
    ~FileWriteLock();
    FileWriteLock(const FileWriteLock&) = delete;
    FileWriteLock& operator=(const FileWriteLock&) = delete;

    State state() const { return m_state; }

private:
    QByteArray m_path;
    FileDescriptor m_file;
    State m_state = State::Unavailable;
};

} // namespace aphorel
