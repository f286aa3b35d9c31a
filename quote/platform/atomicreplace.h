#pragma once

#include <QByteArray>

#include <optional>

#include <sys/stat.h>

namespace aphorel {

// Replaces a file's content so that at every instant the file holds either the old content or
// the new, even when the writer is killed: the new content goes into "<file>.saving-XXXXXXXX"
// in the same folder, is flushed to disk and is then renamed over the file. A kill leaves at
// most that temporary file behind, never read as the file itself.
//
// `previous` is what stood at the path before (its permissions and owner carry over), or
// nothing for a new file. Paths are in the file system's own bytes. Returns false when the new
// content could not be put in place; the file is then as it was and nothing is left behind.
bool ReplaceAtomically(const QByteArray& path, const QByteArray& content, const std::optional<struct stat>& previous);

// Removes the temporary files that killed writers of `path` left; call it only while no other
// writer of the file can be at work.
void RemoveLeftoverSaves(const QByteArray& path);

} // namespace aphorel
