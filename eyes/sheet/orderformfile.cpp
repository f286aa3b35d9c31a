#include "orderformfile.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// Any entry counts, whatever it is, and a link is looked at itself rather than followed.
bool entryExists(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

}

OrderFormFileResult WriteOrderFormIfAbsent(const QString& path, std::string_view text)
{
    if (entryExists(path))
        return OrderFormFileResult::AlreadyPresent;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        // Someone may have made the entry between the check and the create: theirs stays.
        return entryExists(path) ? OrderFormFileResult::AlreadyPresent
                                 : OrderFormFileResult::CreateFailed;
    }
    const auto size = static_cast<qint64>(text.size());
    const qint64 written = file.write(text.data(), size);
    file.close();
    if (written == size && file.error() == QFileDevice::NoError)
        return OrderFormFileResult::Written;
    file.remove();
    return OrderFormFileResult::WriteFailed;
}
