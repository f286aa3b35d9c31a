#pragma once

#include <QString>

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
// A writer killed midway leaves at most the .part file. Where a file system can do neither, the
// file is created exclusively and written in place, as the only way left.
OrderFormFileResult WriteOrderFormIfAbsent(const QString& path, std::string_view text);

} // namespace glowerbox
