#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace glowerbox {

// A file URL for a path given in the file system's own bytes, which need be neither UTF-8 nor
// shorter than PATH_MAX: every byte but the unreserved characters and '/' is percent-encoded,
// so "caf\xe9" becomes "caf%E9" and names that folder again when decoded.
QUrl FileUrlOf(const QByteArray& absolutePath);

// The process's current folder as the file system names it, of any length; nothing when it
// has none (it was removed, say).
std::optional<QByteArray> CurrentFolder();

} // namespace glowerbox
