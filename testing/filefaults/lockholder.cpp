#include "lockholder.h"

#include "ordinaryuser.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

LockHolder::LockHolder(const QString& path, const OrdinaryUser* user)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    const QByteArray nativePath = QFile::encodeName(path);
    m_child = ::fork();
    if (m_child == 0) {
        const bool asked = user == nullptr || user->become();
        const int descriptor = asked ? ::open(nativePath.constData(), O_RDWR | O_CREAT, 0600) : -1;
        const char answer = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        [[maybe_unused]] const auto written = ::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 'n';
    m_holding = m_child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
}

LockHolder::~LockHolder()
{
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
}
