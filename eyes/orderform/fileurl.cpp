#include "fileurl.h"

#include <cstdlib>
#include <unistd.h>

namespace glowerbox {

QUrl FileUrlOf(const QByteArray& absolutePath)
{
    return QUrl::fromEncoded("file://" + absolutePath.toPercentEncoding("/"), QUrl::StrictMode);
}

std::optional<QByteArray> CurrentFolder()
{
    // glibc's getcwd finds a path longer than PATH_MAX as well when left to size the buffer.
    char* current = ::getcwd(nullptr, 0);
    if (!current)
        return std::nullopt;
    const QByteArray folder(current);
    std::free(current);
    if (!folder.startsWith('/'))
        return std::nullopt;
    return folder;
}

} // namespace glowerbox
