#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace aphorel {

// This user's folders by the XDG Base Directory rules: a variable that is unset, empty or holds
// a relative path is ignored, and with HOME unusable the home folder comes from the password
// database. An empty result means there is no such folder to use.
//
// It only names folders; it creates nothing and does not check that they exist.
class UserFolders {
public:
    // From this process's environment and its user's entry in the password database.
    static UserFolders ofThisProcess();
    UserFolders(const QProcessEnvironment& environment, QString passwordDatabaseHome);

    QString home() const;
    QString configHome() const; // $XDG_CONFIG_HOME, else <home>/.config
    QString cacheHome() const; // $XDG_CACHE_HOME, else <home>/.cache
    QString runtimeDir() const; // $XDG_RUNTIME_DIR; it has no fallback of its own

private:
    QString absoluteVariable(const char* name) const;
    QString underHome(const char* name) const;

    QProcessEnvironment m_environment;
    QString m_passwordDatabaseHome;
};

// Makes the folder and those leading to it where missing (mkdir -p), each new one private to
// the user (mode 0700), as the XDG rules ask. True when the folder is there in the end.
bool MakeFolderPath(const QByteArray& folder);

} // namespace aphorel
