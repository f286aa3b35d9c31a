#include "releasetime.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Qt's resource compiler stamps each file it compiles in with the file's modification time,
// which for pictures the build paints is the time of the build: two builds of one release made
// different programs. Every file of both programs' resources carries the release's time.
TEST(ReleaseTime, IsTheOnlyTimeInTheCompiledInFiles)
{
    const QDateTime release = releaseTime();
    ASSERT_TRUE(release.isValid()) << "no date in the changelog's newest entry";
    int files = 0;
    for (const QString& root : { QStringLiteral(":/quote"), QStringLiteral(":/eyes") }) {
        QDirIterator entries(root, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            ++files;
            EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), release.toSecsSinceEpoch())
                << path.toStdString();
        }
    }
    EXPECT_GT(files, 10) << "the resources were not linked in";
}

} // namespace
