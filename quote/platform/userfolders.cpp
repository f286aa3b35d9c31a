/*
 * Resolves the user's home, config, cache and runtime folders from environment variables,
 * accepting only absolute values and cleaning them. Config and cache fall back under the home
 * folder. The home comes from HOME, else from the effective user's password database entry, which
 * ofThisProcess looks up only when HOME is not usable. MakeFolderPath creates each missing folder
 * of a path with mode 0700 and reports whether a directory is there at the end.
 */
#include "userfolders.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace aphorel {

namespace {

QString passwordDatabaseHome()
{
    // A 16 KiB buffer holds a typical entry; a larger entry makes getpwuid_r fail, and the home
    // then stays empty.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return QFile::decodeName(found->pw_dir);
}

} // namespace

UserFolders UserFolders::ofThisProcess()
{
    UserFolders folders(QProcessEnvironment::systemEnvironment(), QString());
    // The password database (a file, or a network service behind NSS) is read only where HOME
    // cannot be used, which is rare.
    if (folders.home().isEmpty())
        folders.m_passwordDatabaseHome = passwordDatabaseHome();
    return folders;
}

UserFolders::UserFolders(const QProcessEnvironment& environment, QString passwordDatabaseHome)
    : m_environment(environment)
    , m_passwordDatabaseHome(std::move(passwordDatabaseHome))
{
}

QString UserFolders::absoluteVariable(const char* name) const
{
    const QString value = m_environment.value(QString::fromLatin1(name));
    // A relative path would put the user's files wherever the program happens to be started.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

QString UserFolders::home() const
{
    QString fromEnvironment = absoluteVariable("HOME");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The stored password database home passes the same absolute-path check, so "home/u" gives an
    // empty result.
    return QDir::isAbsolutePath(m_passwordDatabaseHome) ? QDir::cleanPath(m_passwordDatabaseHome) : QString();
}

QString UserFolders::underHome(const char* name) const
{
    const QString base = home();
    if (base.isEmpty())
        return {};
    // The root's own home ("/") must not give "//.config".
    return QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(name));
}

QString UserFolders::configHome() const
{
    const QString fromEnvironment = absoluteVariable("XDG_CONFIG_HOME");
    return fromEnvironment.isEmpty() ? underHome(".config") : fromEnvironment;
}

QString UserFolders::cacheHome() const
{
    const QString fromEnvironment = absoluteVariable("XDG_CACHE_HOME");
    return fromEnvironment.isEmpty() ? underHome(".cache") : fromEnvironment;
}

QString UserFolders::runtimeDir() const
{
    return absoluteVariable("XDG_RUNTIME_DIR");
}

bool MakeFolderPath(const QByteArray& folder)
{
    // Searching from index 1 skips the leading slash of an absolute path, so "/a/b" makes "/a" and
    // then "/a/b". Errors such as EEXIST are ignored, and only the final stat decides the result.
    for (qsizetype slash = folder.indexOf('/', 1); slash >= 0; slash = folder.indexOf('/', slash + 1))
        ::mkdir(folder.left(slash).constData(), 0700);
    ::mkdir(folder.constData(), 0700);
    struct stat status { };
    return ::stat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace aphorel
