#include "fusefatfilesystem.h"

#include "ordinaryuser.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <linux/magic.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// mkfs.vfat lives in sbin, which an ordinary user's PATH may leave out.
QString findTool(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, { "/usr/sbin", "/sbin" }) : found;
}

// Runs a command with its output thrown away; true when it exits with 0.
bool runQuietly(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> words { QFile::encodeName(program) };
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isFuseMount(const QByteArray& folder)
{
    struct statfs status { };
    return ::statfs(folder.constData(), &status) == 0 && status.f_type == FUSE_SUPER_MAGIC;
}

} // namespace

FuseFatFileSystem::FuseFatFileSystem(const QString& folder, const OrdinaryUser* owner)
    : m_folder(QFile::encodeName(folder))
{
    m_mounted = mount(owner);
}

bool FuseFatFileSystem::mount(const OrdinaryUser* owner)
{
    const QString fusefat = findTool("fusefat");
    const QString mkfs = findTool("mkfs.vfat");
    if (fusefat.isEmpty() || mkfs.isEmpty()) {
        m_whyNot = "fusefat or mkfs.vfat is missing (Debian: fusefat, dosfstools)";
        return false;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_whyNot = "this user may not open /dev/fuse";
        return false;
    }
    const QString image = m_imageFolder.filePath("fat.img");
    // 32 MiB: mkfs.vfat makes that a FAT16 with room for any test's files.
    if (!m_imageFolder.isValid() || !runQuietly(mkfs, { "-C", image, "32768" })) {
        m_whyNot = "mkfs.vfat could not make an image";
        return false;
    }
    // rw+ is fusefat's write mode. Only the superuser may let other users in (allow_other),
    // and only then can the files belong to someone else.
    QString options = "rw+";
    if (::geteuid() == 0) {
        const uid_t uid = owner ? owner->uid() : ::geteuid();
        const gid_t gid = owner ? owner->gid() : ::getegid();
        options += QString(",allow_other,uid=%1,gid=%2,umask=022").arg(uid).arg(gid);
    }
    if (!runQuietly(fusefat, { "-o", options, image, QFile::decodeName(m_folder) }) || !isFuseMount(m_folder)) {
        m_whyNot = "fusefat could not mount the image";
        return false;
    }
    return true;
}

FuseFatFileSystem::~FuseFatFileSystem()
{
    if (!m_mounted)
        return;
    // fusefat ends on its own once its file system is gone.
    if (::geteuid() == 0)
        ::umount2(m_folder.constData(), MNT_DETACH);
    else
        runQuietly(findTool("fusermount"), { "-u", "-z", QFile::decodeName(m_folder) });
}
