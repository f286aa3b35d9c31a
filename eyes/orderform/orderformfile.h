#pragma once

#include <QString>

#include <chrono>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace glowerbox {

// Which file an entry is, whatever its name: to tell later whether a name still holds it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    static FileIdentity of(const struct stat& status) { return { status.st_dev, status.st_ino }; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

enum class OrderFormFileResult {
    Written, // the name was free (or held a killed writer's empty file, below) and now holds the whole form
    AlreadyPresent, // an entry of that name (file, folder or link) exists; left untouched
    CreateFailed, // the file could not be created
    WriteFailed, // the form could not be written whole; nothing was left in its place
};

struct OrderFormWrite {
    OrderFormFileResult result = OrderFormFileResult::CreateFailed;
    std::optional<FileIdentity> written; // the file that now holds the form, when Written
};

// Writes the order form to `path` only when no directory entry of that name exists, so that the
// entry is at every moment either absent or the whole form, even when the writer is killed or a
// write runs into a full disk or a file-size limit.
//
// The form goes into a temporary file beside it, "<name>.XXXXXXXX.part", which is then moved
// into place only where no entry of that name has appeared meanwhile (renameat2 with
// RENAME_NOREPLACE; on file systems without it, a hard link and the temporary name's removal).
// An existing entry is never replaced and a symbolic link, even a dangling one, never followed.
//
// A FAT, exFAT or NTFS through FUSE can do neither. There the name is first taken by an empty
// file, created exclusively, and the form is renamed over that empty file once it is still the
// one taken. A writer killed in between leaves the empty file; so where the file system can do
// neither, an empty regular file of this user with no other name counts as absent and gets the
// form. Elsewhere no writer ever leaves one, and an empty order form is the user's own. Which
// kind of file system it is gets tried on an empty .part file, so that finding out writes no form.
//
// A writer killed midway leaves at most its .part file. The writer holds an flock() on it until
// it has its place, so a .part file nobody holds is a killed writer's: each call first removes
// those of this user that have stood for AbandonedPartAfter, and never another user's file, one
// a writer is at work on, or anything not named as a writer names its file.
OrderFormWrite WriteOrderFormIfAbsent(const QString& path, std::string_view text);

// How long a .part file nobody holds must have stood unchanged before it counts as left by a
// killed writer rather than just made by a live one, which locks it a moment after making it.
constexpr std::chrono::seconds AbandonedPartAfter { 2 };

} // namespace glowerbox
