#include "ordinaryuser.h"

#include <QDirIterator>
#include <QFile>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int CannotBecomeUser = 125;

}

std::string ChildOutcome::describe() const
{
    switch (ending) {
    case Ending::Exited:
        return "exited with " + std::to_string(exitCode);
    case Ending::Hung:
        return "hung and was killed at its deadline";
    case Ending::Killed:
        return "was killed by signal " + std::to_string(signal);
    }
    return {};
}

ChildOutcome RunInChild(const std::function<int()>& check, std::chrono::milliseconds timeout)
{
    const pid_t child = ::fork();
    if (child == -1)
        return {};
    if (child == 0) {
        // Signals the test itself ignores (SIGXFSZ, say) act on the child as on any program.
        ::signal(SIGXFSZ, SIG_DFL);
        ::_exit(check());
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return { ChildOutcome::Ending::Hung, -1, SIGKILL };
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status))
        return { ChildOutcome::Ending::Exited, WEXITSTATUS(status), 0 };
    return { ChildOutcome::Ending::Killed, -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0 };
}

std::optional<OrdinaryUser> OrdinaryUser::find()
{
    if (::geteuid() != 0)
        return OrdinaryUser(::geteuid(), ::getegid());
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    return OrdinaryUser(nobody->pw_uid, nobody->pw_gid);
}

bool OrdinaryUser::isThisProcess() const
{
    return m_uid == ::geteuid();
}

bool OrdinaryUser::become() const
{
    if (::geteuid() == m_uid)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(m_gid) == 0 && ::setuid(m_uid) == 0 && ::geteuid() == m_uid;
}

ChildOutcome OrdinaryUser::run(const std::function<int()>& check, std::chrono::milliseconds timeout) const
{
    return RunInChild([&] { return become() ? check() : CannotBecomeUser; }, timeout);
}

bool OrdinaryUser::handOver(const QString& path) const
{
    if (::geteuid() != 0)
        return true;
    return ::lchown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
}

bool OrdinaryUser::handOverTree(const QString& root) const
{
    bool ok = handOver(root);
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        ok = handOver(entries.next()) && ok;
    return ok;
}

bool OrdinaryUser::letThrough(const QString& folder)
{
    struct stat status { };
    const QByteArray name = QFile::encodeName(folder);
    return ::stat(name.constData(), &status) == 0 && ::chmod(name.constData(), (status.st_mode & 07777) | 0011) == 0;
}
