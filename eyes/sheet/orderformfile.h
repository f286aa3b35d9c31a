#pragma once

#include <QString>

#include <string_view>

enum class OrderFormFileResult {
    Written,        // the file did not exist and now holds the whole form
    AlreadyPresent, // an entry of that name (file, folder or link) exists; left untouched
    CreateFailed,   // the file could not be created
    WriteFailed,    // created, but the form did not go in whole; the file was removed again
};

// Writes the order form to `path` only when no directory entry of that name exists. The file is
// created exclusively, so an entry that appears meanwhile is never replaced and a symbolic link,
// even a dangling one, is never followed. A failed or short write leaves nothing behind, so the
// next press writes a fresh form rather than opening a broken one.
OrderFormFileResult WriteOrderFormIfAbsent(const QString& path, std::string_view text);
