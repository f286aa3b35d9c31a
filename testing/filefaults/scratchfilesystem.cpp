#include "scratchfilesystem.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

ScratchFileSystem::ScratchFileSystem(const QString& folder, const QByteArray& options)
    : m_folder(QFile::encodeName(folder))
    , m_options(options)
{
    m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, m_options.constData()) == 0;
}

ScratchFileSystem::~ScratchFileSystem()
{
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

bool ScratchFileSystem::makeReadOnly()
{
    return m_mounted
        && ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   m_options.constData())
        == 0;
}

qint64 ScratchFileSystem::fillUp(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return -1;
    const QByteArray block(4096, 'x');
    qint64 total = 0;
    for (;;) {
        const ssize_t written = ::write(descriptor, block.constData(), static_cast<size_t>(block.size()));
        if (written <= 0)
            break;
        total += written;
    }
    ::close(descriptor);
    return total;
}
