#pragma once

#include <QString>

#include <chrono>
#include <string_view>

namespace glowerbox {

enum class OrderFormFileResult {
    Written, // the file did not exist and now holds the whole form
    AlreadyPresent, // an entry of that name (file, folder or link) exists; left untouched
    CreateFailed, // the file could not be created
    WriteFailed, // the form could not be written whole; nothing was left in its place
};

// Writes the order form to `path` only when no directory entry of that name exists, so that the
// entry is at every moment either absent or the whole form, even when the writer is killed or a
// write runs into a full disk or a file-size limit.
//
// The form goes into a temporary file beside it, "<name>.XXXXXXXX.part", which is then moved
// into place only where no entry of that name has appeared meanwhile (renameat2 with
// RENAME_NOREPLACE; on file systems without it, a hard link and the temporary name's removal).
// An existing entry is never replaced and a symbolic link, even a dangling one, never followed.
// Where a file system can do neither, the file is created exclusively and written in place, as
// the only way left.
//
// A writer killed midway leaves at most its .part file. The writer holds an flock() on it until
// it has its place, so a .part file nobody holds is a killed writer's: each call first removes
// those of this user that have stood for AbandonedPartAfter, and never another user's file, one
// a writer is at work on, or anything not named as a writer names its file.
OrderFormFileResult WriteOrderFormIfAbsent(const QString& path, std::string_view text);

// How long a .part file nobody holds must have stood unchanged before it counts as left by a
// killed writer rather than just made by a live one, which locks it a moment after making it.
constexpr std::chrono::seconds AbandonedPartAfter { 2 };

} // namespace glowerbox
