#include "privateinicopy.h"

#include "filedescriptor.h"
#include "serializedvalues.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

namespace {

constexpr const char* CopyName = "/settings.ini";

// QSettings takes a file name as text; a folder whose name does not survive the trip would be
// another folder, or none.
bool survivesAsText(const QByteArray& path)
{
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

bool writeWhole(const QByteArray& path, const QByteArray& content)
{
    FileDescriptor file(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.isOpen())
        return false;
    return WriteAll(file.get(), content) && ::close(file.release()) == 0;
}

void removeFolder(const QByteArray& folder)
{
    // Only this user can have put anything there: the copy and whatever QSettings made beside it.
    QDir(QFile::decodeName(folder)).removeRecursively();
}

// A new folder private to this user (mkdtemp makes it with mode 0700) holding the bytes; empty
// when none could be made.
QByteArray privateFolderWith(const QByteArray& content)
{
    QList<QByteArray> places;
    // The runtime folder is memory, and the user's alone; one that is not private is passed over.
    const QByteArray runtime = UserFolders::ofThisProcess().runtimeDir();
    struct stat status { };
    if (!runtime.isEmpty() && ::stat(runtime.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0)
        places.append(runtime);
    const QByteArray temporary = qgetenv("TMPDIR");
    if (temporary.startsWith('/'))
        places.append(temporary);
    places.append("/tmp");
    for (const QByteArray& place : places) {
        QByteArray folder = place + "/aphorel-XXXXXX";
        if (!survivesAsText(folder) || !::mkdtemp(folder.data()))
            continue;
        if (writeWhole(folder + CopyName, content))
            return folder;
        // A full or read-only file system: another place may take it.
        removeFolder(folder);
    }
    return {};
}

} // namespace

PrivateIniCopy::PrivateIniCopy(const QByteArray& content)
    : m_folder(privateFolderWith(DisarmSerializedValues(content)))
{
    if (m_folder.isEmpty())
        return;
    m_settings = std::make_unique<QSettings>(QFile::decodeName(m_folder + CopyName), QSettings::IniFormat);
    if (m_settings->status() == QSettings::AccessError)
        m_settings.reset();
}

PrivateIniCopy::~PrivateIniCopy()
{
    m_settings.reset();
    if (!m_folder.isEmpty())
        removeFolder(m_folder);
}

std::optional<QString> PrivateIniCopy::text(const QString& key) const
{
    if (!m_settings)
        return std::nullopt;
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    // An unquoted comma makes a list; the text as written is what counts.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

QMap<QString, QVariant> PrivateIniCopy::entries() const
{
    QMap<QString, QVariant> entries;
    if (!m_settings)
        return entries;
    for (const QString& key : m_settings->allKeys())
        entries.insert(key, m_settings->value(key));
    return entries;
}

} // namespace aphorel
