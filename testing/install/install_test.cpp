#include "commandline.h"
#include "installedprograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// One `cmake --install` of the build into a scratch prefix, shared by every test here.
class InstallTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<QTemporaryDir>();
        s_install = runCommand(
            QStringLiteral(CMAKE_PROGRAM),
            { QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), s_prefix->path() });
    }
    static void TearDownTestSuite() { s_prefix.reset(); }

    void SetUp() override { ASSERT_EQ(s_install.exitCode, 0) << s_install.output.toStdString(); }

    static QString installed(const QString& relativePath) { return QDir(s_prefix->path()).filePath(relativePath); }

    // The entry's keys of its [Desktop Entry] group.
    static QHash<QString, QString> desktopEntryKeys(const QString& path)
    {
        QFile file(path);
        QHash<QString, QString> keys;
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return keys;
        bool inMainGroup = false;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('[')))
                inMainGroup = line == QStringLiteral("[Desktop Entry]");
            else if (inMainGroup && line.contains(QLatin1Char('=')))
                keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        }
        return keys;
    }

    static inline std::unique_ptr<QTemporaryDir> s_prefix;
    static inline CommandResult s_install;
};

TEST_F(InstallTest, ProgramsAndHelpFileArePutInPlace)
{
    for (const InstalledProgram& program : installedPrograms) {
        const QFileInfo binary(installed(program.binary));
        EXPECT_TRUE(binary.isFile() && binary.isExecutable()) << program.binary.toStdString();
    }
    EXPECT_TRUE(QFileInfo(installed(installedHelpFile)).isFile()) << installedHelpFile.toStdString();
}

// A run path would make the loader look for the system's libraries elsewhere first; an empty
// entry in it means the folder the program is started from.
TEST_F(InstallTest, ProgramsCarryNoRunPathBuiltOrInstalled)
{
    for (const InstalledProgram& program : installedPrograms) {
        const QString built = QStringLiteral(BUILD_DIR "/bin/") + QFileInfo(program.binary).fileName();
        for (const QString& binary : { built, installed(program.binary) }) {
            const CommandResult dynamicSection = runCommand(QStringLiteral(READELF_PROGRAM),
                                                            { QStringLiteral("--dynamic"), binary });
            ASSERT_EQ(dynamicSection.exitCode, 0) << dynamicSection.output.toStdString();
            ASSERT_TRUE(dynamicSection.output.contains(QStringLiteral("(NEEDED)"))) << binary.toStdString();
            EXPECT_FALSE(dynamicSection.output.contains(QStringLiteral("RPATH"))) << binary.toStdString();
            EXPECT_FALSE(dynamicSection.output.contains(QStringLiteral("RUNPATH")))
                << binary.toStdString() << "\n"
                << dynamicSection.output.toStdString();
        }
    }
}

TEST_F(InstallTest, DesktopEntriesAreValidAndNameTheirProgramAndIcon)
{
    for (const InstalledProgram& program : installedPrograms) {
        SCOPED_TRACE(program.desktopId.toStdString());
        const QString entry = installed(program.desktopEntry());
        ASSERT_TRUE(QFileInfo::exists(entry));
        const CommandResult validation = runCommand(QStringLiteral(DESKTOP_FILE_VALIDATE), { entry });
        EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
        // desktop-file-validate exits 0 on hints and warnings too; the entry should have none.
        EXPECT_TRUE(validation.output.trimmed().isEmpty()) << validation.output.toStdString();

        const QHash<QString, QString> keys = desktopEntryKeys(entry);
        EXPECT_EQ(keys.value(QStringLiteral("Exec")), QFileInfo(program.binary).fileName());
        EXPECT_EQ(keys.value(QStringLiteral("Icon")), program.desktopId);
    }
}

TEST_F(InstallTest, MetainfoIsValidAndLaunchesItsDesktopEntry)
{
    for (const InstalledProgram& program : installedPrograms) {
        SCOPED_TRACE(program.desktopId.toStdString());
        const QString metainfo = installed(program.metainfo());
        ASSERT_TRUE(QFileInfo::exists(metainfo));
        const CommandResult validation = runCommand(
            QStringLiteral(APPSTREAMCLI), { QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo });
        EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();

        QFile file(metainfo);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<id>") + program.desktopId + QStringLiteral("</id>")));
        EXPECT_TRUE(text.contains(QStringLiteral("<launchable type=\"desktop-id\">") + program.desktopId
                                  + QStringLiteral(".desktop</launchable>")));
        EXPECT_TRUE(text.contains(QStringLiteral("<binary>") + QFileInfo(program.binary).fileName()
                                  + QStringLiteral("</binary>")));
    }
}

// Every size is there; the sizes not drawn by hand repeat the pixels of a drawn one (48 from
// 16, the rest from 32) with no smoothing, so a pixel of the large icon is exactly a pixel of
// the small one.
TEST_F(InstallTest, IconsCoverTheHicolorSizesByWholeFactorPixelRepetition)
{
    for (const InstalledProgram& program : installedPrograms) {
        for (const int size : iconSizes) {
            SCOPED_TRACE(program.icon(size).toStdString());
            const QImage icon(installed(program.icon(size)));
            ASSERT_FALSE(icon.isNull());
            EXPECT_EQ(icon.size(), QSize(size, size));
            if (size <= 32)
                continue;
            const int drawnSize = size % 32 == 0 ? 32 : 16;
            const QImage drawn(installed(program.icon(drawnSize)));
            ASSERT_FALSE(drawn.isNull());
            const int factor = size / drawnSize;
            QSet<QRgb> colours;
            int mismatches = 0;
            for (int y = 0; y < icon.height(); ++y) {
                for (int x = 0; x < icon.width(); ++x) {
                    colours.insert(icon.pixel(x, y));
                    mismatches += icon.pixel(x, y) != drawn.pixel(x / factor, y / factor);
                }
            }
            EXPECT_EQ(mismatches, 0);
            EXPECT_GE(colours.size(), 3) << "a picture, not a blank square";
        }
    }
}

} // namespace
