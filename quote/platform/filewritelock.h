#pragma once

#include "filedescriptor.h"

#include <QByteArray>

#include <chrono>

namespace aphorel {

// Keeps other writers of a file out while this object lives: an flock() on "<file>.lock". The
// kernel drops the lock with its holder, so a writer that was killed holds nobody up: the lock
// file it leaves behind is taken over by the next writer, which removes it when done.
class FileWriteLock {
public:
    enum class State {
        Held, // ours until this object goes
        Busy, // another writer held it for all of `patience`
        Unavailable, // no lock can be made there: something else is in the way, the folder is
        // read-only or full, or the file system has no locks
    };

    FileWriteLock(QByteArray lockPath, std::chrono::milliseconds patience);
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
