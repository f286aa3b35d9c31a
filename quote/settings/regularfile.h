#pragma once

#include <QByteArray>

namespace aphorel {

// Reading a file that something else may have put in our way: a FIFO or a device where the
// file should be, a file grown huge. Only a regular file is read, it is opened without
// blocking (a FIFO would otherwise wait for a writer for ever), and only up to a size limit.
struct RegularFileRead {
    enum class Outcome {
        Read, // content holds the whole file
        Missing, // no entry of that name (or a link that leads nowhere)
        Unreadable, // not a regular file, larger than the limit, or no permission
    };
    Outcome outcome = Outcome::Missing;
    QByteArray content;
};

// The path is in the file system's own bytes, which need not be UTF-8.
RegularFileRead ReadRegularFile(const QByteArray& path, qint64 sizeLimit);

} // namespace aphorel
