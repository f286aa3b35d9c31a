#include "inisettingsstore.h"

#include "atomicreplace.h"
#include "failure.h"
#include "filewritelock.h"
#include "inikeyeditor.h"
#include "regularfile.h"
#include "userfolders.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

namespace {

[[noreturn]] void fail(const QString& what, const QByteArray& path)
{
    throw Failure(Failure::FileAccess, what.arg(QFile::decodeName(path)));
}

QByteArray realPath(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray result(resolved);
    std::free(resolved);
    return result;
}

} // namespace

IniSettingsStore::IniSettingsStore()
    : IniSettingsStore(UserFolders::ofThisProcess().configHome())
{
}

IniSettingsStore::IniSettingsStore(QByteArray root)
    : m_root(std::move(root))
{
}

IniSettingsStore::IniSettingsStore(const QString& root)
    : IniSettingsStore(QFile::encodeName(root))
{
}

QByteArray IniSettingsStore::encodedFilePath(const QString& application) const
{
    if (m_root.isEmpty())
        return {};
    const QByteArray name = QFile::encodeName(application);
    return (m_root.endsWith('/') ? m_root : m_root + '/') + name + '/' + name + ".ini";
}

QString IniSettingsStore::filePath(const QString& application) const
{
    return QFile::decodeName(encodedFilePath(application));
}

QString IniSettingsStore::read(const QString& application, const QString& section, const QString& key,
                               const QString& fallback) const
{
    const QByteArray path = encodedFilePath(application);
    if (path.isEmpty())
        return fallback;
    const RegularFileRead file = ReadRegularFile(path, SizeLimit);
    if (file.outcome != RegularFileRead::Outcome::Read)
        return fallback;
    return IniKeyEditor(file.content).value(section, key).value_or(fallback);
}

SettingsStore::WriteOutcome IniSettingsStore::write(const QString& application, const QString& section,
                                                    const QString& key, const QString& value)
{
    const QByteArray path = encodedFilePath(application);
    if (path.isEmpty())
        throw Failure(Failure::FileAccess, QStringLiteral("No folder for settings"));
    const QByteArray folder = path.left(path.lastIndexOf('/'));
    if (!MakeFolderPath(folder))
        fail(QStringLiteral("Cannot create %1"), folder);

    // What the new content replaces: the file itself, or the regular file a link leads to.
    QByteArray target = path;
    std::optional<struct stat> previous;
    struct stat status { };
    if (::lstat(path.constData(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) {
            target = realPath(path);
            if (target.isEmpty() || ::stat(target.constData(), &status) != 0)
                fail(QStringLiteral("%1 leads nowhere"), path);
        }
        // Never a device, a FIFO or a folder, whatever a run as the superuser may write.
        if (!S_ISREG(status.st_mode))
            fail(QStringLiteral("%1 is not a regular file"), target);
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            fail(QStringLiteral("%1 may not be written"), target);
        previous = status;
    } else if (errno != ENOENT) {
        fail(QStringLiteral("Cannot look at %1"), path);
    }

    // Two writers must not both read the old file and each write back its own change. A lock
    // that cannot be made at all is no writer's, so the write goes on without it.
    const FileWriteLock lock(target + ".lock");
    if (lock.state() == FileWriteLock::State::Busy)
        return WriteOutcome::Busy;
    RemoveLeftoverSaves(target);

    QByteArray content;
    if (previous) {
        const RegularFileRead file = ReadRegularFile(target, SizeLimit);
        // A file we cannot read whole cannot be kept whole either.
        if (file.outcome != RegularFileRead::Outcome::Read)
            fail(QStringLiteral("Cannot read %1"), target);
        content = file.content;
    }
    const std::optional<QByteArray> edited = IniKeyEditor(content).withValue(section, key, value);
    if (!edited)
        fail(QStringLiteral("%1 cannot hold the setting"), target);
    // A file past the limit would never be read again.
    if (edited->size() > SizeLimit)
        fail(QStringLiteral("%1 would grow too large"), target);
    if (previous && *edited == content)
        return WriteOutcome::Written;
    if (!ReplaceAtomically(target, *edited, previous))
        fail(QStringLiteral("Cannot write %1"), target);
    return WriteOutcome::Written;
}

} // namespace aphorel
