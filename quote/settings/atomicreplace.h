#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

#include <sys/stat.h>

namespace aphorel {

// Replaces a file's content so that at every instant the file holds either the old content or
// the new, even when the writer is killed: the new content goes into "<file>.saving-XXXXXXXX"
// in the same folder, is flushed to disk and is then renamed over the file.
//
// The copy is the file in all but its content before its first byte is written: it is made
// private (0600), then takes the file's group, permissions, access control list and extended
// attributes, so no one can read through it what the file does not show them. Where the copy
// could not be the same file but for its content, nothing is written and the result is false:
// a file of another user (the copy would be the writer's), a group the writer is no member of,
// an ACL or attribute the file system or the user cannot set, and a file with a second name
// (hard link), which the rename would leave with the old content.
//
// The writer holds an flock() on its copy until the copy has its place, so that a copy nobody
// holds is known to be a killed writer's (see RemoveLeftoverSaves).
//
// `previous` is what stood at the path before, or nothing for a new file, which gets what the
// user's umask gives any file. Paths are in the file system's own bytes. Returns false when the
// new content could not be put in place; the file is then as it was and nothing is left behind.
bool ReplaceAtomically(const QByteArray& path, const QByteArray& content, const std::optional<struct stat>& previous);

// How long a copy nobody holds must have stood unchanged before it counts as left by a killed
// writer rather than just made by a live one, which locks it a moment after making it.
constexpr std::chrono::seconds AbandonedAfter { 2 };

// Removes the copies killed writers of `path` left: regular files of this user, named as this
// writer names its copies, that no live writer holds and that have stood for AbandonedAfter.
// Never another user's file, nor a copy a writer is filling, with or without the writers' lock.
void RemoveLeftoverSaves(const QByteArray& path);

} // namespace aphorel
