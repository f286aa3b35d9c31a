#pragma once

#include "orderformfile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace glowerbox {

// The absolute path to hand the desktop for the entry at `path` (absolute, or relative to the
// current folder), when that entry may be opened in the user's name: the form this press wrote
// (`written`), or a regular file of this user with no other name, which the user put there or
// kept. Nothing for whatever else someone may have left there to be opened: another user's file,
// a symbolic link or a second name of one of the user's own files, a FIFO or a device (which
// would hang or act on the opener), a folder. The entry is looked at through the very path handed
// on, links in the folders above it followed as the opener will follow them, so a folder renamed
// or replaced by a link since the write is seen; what changes after this call is beyond us.
std::optional<QByteArray> OrderFormToOpen(const QString& path, const std::optional<FileIdentity>& written);

} // namespace glowerbox
