#pragma once

#include <QByteArray>
#include <QHash>

namespace aphorel {

// This user's folders by the XDG Base Directory rules: a variable that is unset, empty or holds
// a relative path is ignored, and with HOME unusable the home folder comes from the password
// database. An empty result means there is no such folder to use.
//
// Paths stay in the file system's own bytes from the environment to the system calls: a home
// named "/home/jos\xe9" is not UTF-8, and as text it would name another folder.
//
// It only names folders; it creates nothing and does not check that they exist.
class UserFolders {
public:
    // Variables by name; one that is missing is unset.
    using Environment = QHash<QByteArray, QByteArray>;

    // From this process's environment and its user's entry in the password database.
    static UserFolders ofThisProcess();
    UserFolders(Environment environment, QByteArray passwordDatabaseHome);

    QByteArray home() const;
    QByteArray configHome() const; // $XDG_CONFIG_HOME, else <home>/.config
    QByteArray cacheHome() const; // $XDG_CACHE_HOME, else <home>/.cache
    QByteArray runtimeDir() const; // $XDG_RUNTIME_DIR; it has no fallback of its own

private:
    QByteArray absoluteVariable(const char* name) const;
    QByteArray underHome(const char* name) const;

    Environment m_environment;
    QByteArray m_passwordDatabaseHome;
};

// Makes the folder and those leading to it where missing (mkdir -p), each new one private to
// the user (mode 0700), as the XDG rules ask. True when the folder is there in the end.
bool MakeFolderPath(const QByteArray& folder);

// Unsets the XDG folder variables that hold a relative path, and drops relative entries from
// the folder lists, as the XDG rules say to ignore them. Qt reads them as they are, and makes
// $XDG_RUNTIME_DIR where it is missing: a relative one became a folder wherever the program was
// started. Call it before Qt reads the environment.
void ForgetRelativeXdgFolders();

} // namespace aphorel
