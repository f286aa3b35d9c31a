#include "userfolders.h"

#include <QDir>
#include <QList>
#include <QString>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace aphorel {

namespace {

QByteArray passwordDatabaseHome()
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

// "/home/ann/" and "/home//ann/." as "/home/ann", byte for byte: Latin-1 gives every byte a
// character of its own and back, and cleaning a path looks only at '/' and '.'.
QByteArray cleanPath(const QByteArray& path)
{
    return QDir::cleanPath(QString::fromLatin1(path)).toLatin1();
}

bool isAbsolute(const QByteArray& path)
{
    return path.startsWith('/');
}

} // namespace

UserFolders UserFolders::ofThisProcess()
{
    Environment environment;
    for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" }) {
        if (const char* value = std::getenv(name))
            environment.insert(name, value);
    }
    UserFolders folders(std::move(environment), {});
    // The password database (a file, or a network service behind NSS) is read only where HOME
    // cannot be used, which is rare.
    if (folders.home().isEmpty())
        folders.m_passwordDatabaseHome = passwordDatabaseHome();
    return folders;
}

UserFolders::UserFolders(Environment environment, QByteArray passwordDatabaseHome)
    : m_environment(std::move(environment))
    , m_passwordDatabaseHome(std::move(passwordDatabaseHome))
{
}

QByteArray UserFolders::absoluteVariable(const char* name) const
{
    const QByteArray value = m_environment.value(name);
    // A relative path would put the user's files wherever the program happens to be started.
    return isAbsolute(value) ? cleanPath(value) : QByteArray();
}

QByteArray UserFolders::home() const
{
    QByteArray fromEnvironment = absoluteVariable("HOME");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return isAbsolute(m_passwordDatabaseHome) ? cleanPath(m_passwordDatabaseHome) : QByteArray();
}

QByteArray UserFolders::underHome(const char* name) const
{
    const QByteArray base = home();
    if (base.isEmpty())
        return {};
    // The root's own home ("/") must not give "//.config".
    return cleanPath(base + '/' + name);
}

QByteArray UserFolders::configHome() const
{
    const QByteArray fromEnvironment = absoluteVariable("XDG_CONFIG_HOME");
    return fromEnvironment.isEmpty() ? underHome(".config") : fromEnvironment;
}

QByteArray UserFolders::cacheHome() const
{
    const QByteArray fromEnvironment = absoluteVariable("XDG_CACHE_HOME");
    return fromEnvironment.isEmpty() ? underHome(".cache") : fromEnvironment;
}

QByteArray UserFolders::runtimeDir() const
{
    return absoluteVariable("XDG_RUNTIME_DIR");
}

bool MakeFolderPath(const QByteArray& folder)
{
    for (qsizetype slash = folder.indexOf('/', 1); slash >= 0; slash = folder.indexOf('/', slash + 1))
        ::mkdir(folder.left(slash).constData(), 0700);
    ::mkdir(folder.constData(), 0700);
    struct stat status { };
    return ::stat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

void ForgetRelativeXdgFolders()
{
    for (const char* name :
         { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR" }) {
        const char* value = std::getenv(name);
        if (value && *value && !isAbsolute(value))
            ::unsetenv(name);
    }
    for (const char* name : { "XDG_CONFIG_DIRS", "XDG_DATA_DIRS" }) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        QList<QByteArray> folders = QByteArray(value).split(':');
        folders.removeIf([](const QByteArray& folder) { return !isAbsolute(folder); });
        const QByteArray kept = folders.join(':');
        if (kept == value)
            continue;
        // With nothing left the default folders apply, as for an unset variable.
        if (kept.isEmpty())
            ::unsetenv(name);
        else
            ::setenv(name, kept.constData(), 1);
    }
}

} // namespace aphorel
