// The FAT mount stands for what tests mean by it only while it really lacks what other file
// systems have, and while the user the checks run as owns what it holds.
#include "fusefatfilesystem.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the user finds on the mount, one letter per call that failed as on a FAT through FUSE.
int probeAsUser(const QByteArray& folder)
{
    if (::chdir(folder.constData()) != 0)
        return 1;
    const int file = ::open("file", O_WRONLY | O_CREAT | O_EXCL, 0644);
    struct stat status { };
    if (file < 0 || ::fstat(file, &status) != 0 || status.st_uid != ::geteuid() || !S_ISREG(status.st_mode))
        return 2;
    if (::fchmod(file, 0600) == 0 || errno != ENOSYS)
        return 3;
    ::close(file);
    if (::renameat2(AT_FDCWD, "file", AT_FDCWD, "renamed", RENAME_NOREPLACE) == 0)
        return 4;
    if (::link("file", "linked") == 0)
        return 5;
    if (::symlink("file", "symlink") == 0)
        return 6;
    // A plain rename, which replaces, is all there is.
    if (::rename("file", "renamed") != 0 || ::unlink("renamed") != 0)
        return 7;
    return 0;
}

} // namespace

TEST(FuseFatFileSystem, LacksWhatAFatLacksAndBelongsToTheUser)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const auto user = OrdinaryUser::find();
    if (!user)
        GTEST_SKIP() << "running as the superuser and there is no user \"nobody\" to run as";
    ASSERT_TRUE(OrdinaryUser::letThrough(top.path()));
    const QString folder = top.filePath("fat");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct stat before { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &before), 0);
    {
        FuseFatFileSystem fat(folder, &*user);
        if (!fat.isMounted())
            GTEST_SKIP() << fat.whyNotMounted().toStdString();
        struct stat mounted { };
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &mounted), 0);
        EXPECT_NE(mounted.st_dev, before.st_dev);

        const ChildOutcome probe = user->run([&] { return probeAsUser(QFile::encodeName(folder)); });
        EXPECT_TRUE(probe.exitedWith(0)) << probe.describe();
    }
    struct stat after { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &after), 0);
    EXPECT_EQ(after.st_dev, before.st_dev) << "still mounted";
}
