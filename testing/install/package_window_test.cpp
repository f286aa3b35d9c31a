#include "commandline.h"
#include "installedprograms.h"
#include "quotebuildsettings.h"
#include "releasetime.h"
#include "scrambledtext.h"
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString aphorelTitle = QStringLiteral("Kestrova Aphorel  ");
const QString glowerboxTitle = QStringLiteral("Glowerkin '95");
const QString helpTitle = QStringLiteral("Aphorel Help");
const QSize aphorelClientSize(385, 263);
const QPoint helpButtonCentre(194 + 44, 204 + 10); // in the main window

// The Debian package, built once with CPack and unpacked into a scratch root, as dpkg would
// put it in place (without running anything of the system's).
class PackageTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_scratch = std::make_unique<QTemporaryDir>();
        const QDir scratch(s_scratch->path());
        s_build = runCommand(QStringLiteral(CPACK_PROGRAM),
                             { QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                               QStringLiteral(BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                               scratch.filePath(QStringLiteral("out")) });
        const QStringList packages =
            QDir(scratch.filePath(QStringLiteral("out"))).entryList({ QStringLiteral("*.deb") }, QDir::Files);
        if (packages.size() == 1)
            s_package = scratch.filePath(QStringLiteral("out/") + packages.first());
        s_root = scratch.filePath(QStringLiteral("root"));
        if (!s_package.isEmpty())
            s_unpack = runCommand(QStringLiteral(DPKG_DEB), { QStringLiteral("-x"), s_package, s_root });
    }
    static void TearDownTestSuite() { s_scratch.reset(); }

    void SetUp() override
    {
        ASSERT_EQ(s_build.exitCode, 0) << s_build.output.toStdString();
        ASSERT_FALSE(s_package.isEmpty()) << "no single .deb written: " << s_build.output.toStdString();
        ASSERT_EQ(s_unpack.exitCode, 0) << s_unpack.output.toStdString();
    }

    static QString field(const QString& name)
    {
        return runCommand(QStringLiteral(DPKG_DEB), { QStringLiteral("-f"), s_package, name }).output.trimmed();
    }
    // Installed path of a file given relative to the prefix (/usr in the package).
    static QString unpacked(const QString& relativePath) { return s_root + QStringLiteral("/usr/") + relativePath; }

    static inline std::unique_ptr<QTemporaryDir> s_scratch;
    static inline CommandResult s_build;
    static inline CommandResult s_unpack;
    static inline QString s_package;
    static inline QString s_root;
};

TEST_F(PackageTest, HoldsBothProgramsWithEverythingTheyInstall)
{
    QStringList expected = { installedHelpFile, installedBusService };
    for (const QString& document : packageDocuments)
        expected << document;
    for (const InstalledProgram& program : installedPrograms) {
        expected << program.binary << program.desktopEntry() << program.metainfo() << program.manualPage();
        for (const int size : iconSizes)
            expected << program.icon(size);
    }
    for (const QString& path : expected)
        EXPECT_TRUE(QFileInfo(unpacked(path)).isFile()) << path.toStdString();
    // The bus starts the program where the package puts it, not where the build would install it.
    QFile service(unpacked(installedBusService));
    ASSERT_TRUE(service.open(QIODevice::ReadOnly));
    EXPECT_TRUE(service.readAll().contains("\nExec=/usr/" INSTALL_BINDIR "/aphorel\n"));
}

TEST_F(PackageTest, DeclaresTheSharedLibrariesItRunsOn)
{
    const QString depends = field(QStringLiteral("Depends"));
    for (const char* library :
         { "libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libacl1", "libattr1" })
        EXPECT_TRUE(depends.contains(QString::fromLatin1(library)))
            << library << " missing in: " << depends.toStdString();
}

// A summary line, then the long description's lines, each a sentence of its own.
TEST_F(PackageTest, DescribesBothProgramsOnLinesOfTheirOwn)
{
    const QStringList lines = field(QStringLiteral("Description")).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[1].trimmed().startsWith(QStringLiteral("aphorel "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].trimmed().startsWith(QStringLiteral("glowerbox "))) << lines[2].toStdString();
}

// Debian's own checker at its strictest: any tag fails, of every level down to pedantic. The
// few findings that are right as they stand are overridden in the package, each with its
// reason, and the same overrides serve the package of every build, as an override that no
// longer applies is a finding of its own.
TEST_F(PackageTest, LintianFindsNothingToSay)
{
    const QStringList arguments = { QStringLiteral("--pedantic"), QStringLiteral("--display-info"),
                                    QStringLiteral("--fail-on"), QStringLiteral("error,warning,info,pedantic"),
                                    s_package };
    const CommandResult lintian = runCommand(QStringLiteral(LINTIAN), arguments);
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output.toStdString();
    for (const QString& line : lintian.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("^[EWIP]: ")))) << line.toStdString();
}

// Two builds of one release make the same package: every member, and the package's own
// archives, carry the release's time rather than the time cpack ran.
TEST_F(PackageTest, CarriesTheReleasesTimeOnly)
{
    const QDateTime release = releaseTime();
    ASSERT_TRUE(release.isValid()) << "no date in the changelog's newest entry";
    const QString stamp = release.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The archive of the package itself, then its control and data archives.
    const CommandResult members = runCommand(
        QStringLiteral("sh"),
        { QStringLiteral("-c"),
          QStringLiteral("export LC_ALL=C TZ=UTC0; ar tv \"$0\" && "
                         "dpkg-deb --ctrl-tarfile \"$0\" | tar -tv --full-time --utc && "
                         "dpkg-deb --fsys-tarfile \"$0\" | tar -tv --full-time --utc"),
          s_package });
    ASSERT_EQ(members.exitCode, 0) << members.output.toStdString();
    const QString arStamp = release.toUTC().toString(QStringLiteral("MMM d HH:mm yyyy"));
    int lines = 0;
    for (const QString& line : members.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        ++lines;
        EXPECT_TRUE(line.contains(stamp) || line.simplified().contains(arStamp)) << line.toStdString();
    }
    EXPECT_GT(lines, 20) << members.output.toStdString();
}

// The package states the terms each program shows its users, word for word: the quote viewer's
// About window reserves all rights, the eyes' information sheet calls them freeware to share.
// Neither grants a change, so the package's area is non-free.
TEST_F(PackageTest, StatesTheTermsTheProgramsShow)
{
    QFile file(unpacked(packageDocuments[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString copyright = QString::fromUtf8(file.readAll());
    // Paragraphs are separated by blank lines.
    const QStringList paragraphs = copyright.split(QStringLiteral("\n\n"));
    auto paragraphWith = [&](const QString& firstLine) {
        for (const QString& paragraph : paragraphs) {
            if (paragraph.startsWith(firstLine))
                return paragraph;
        }
        return QString();
    };
    EXPECT_TRUE(
        paragraphWith(QStringLiteral("Files: *\n")).contains(QStringLiteral("License: LicenseRef-proprietary")));
    EXPECT_TRUE(
        paragraphWith(QStringLiteral("Files: eyes/*\n")).contains(QStringLiteral("License: LicenseRef-freeware")));
    const QString viewerTerms = paragraphWith(QStringLiteral("License: LicenseRef-proprietary\n"));
    for (const char* line : { aphorel::BuildSettings::CopyrightLine1, aphorel::BuildSettings::CopyrightLine2 })
        EXPECT_TRUE(viewerTerms.contains(QStringLiteral("\n ") + QString::fromUtf8(line))) << viewerTerms.toStdString();
    const QString eyesTerms = paragraphWith(QStringLiteral("License: LicenseRef-freeware\n"));
    const std::string shown = glowerbox::Unscramble(glowerbox::AboutNoticeText.data());
    EXPECT_TRUE(eyesTerms.contains(QStringLiteral("\n ") + QString::fromStdString(shown))) << eyesTerms.toStdString();
    EXPECT_TRUE(field(QStringLiteral("Section")).startsWith(QStringLiteral("non-free/")))
        << field(QStringLiteral("Section")).toStdString();
}

// The class part of a window's WM_CLASS, which X11 desktops match against an entry's
// StartupWMClass to tie the window to its desktop entry and icon.
QString windowClass(const XSession& session, const QString& window)
{
    const QString property =
        session.tool(QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("WM_CLASS") }).output;
    return property.section(QLatin1Char('"'), 3, 3);
}

QString startupWindowClass(const QString& desktopEntry)
{
    QFile file(desktopEntry);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("StartupWMClass=")))
            return line.section(QLatin1Char('='), 1);
    }
    return {};
}

// Both installed programs start from the unpacked tree and show their windows, each tied to
// its desktop entry; the quote viewer finds the help file installed beside it.
TEST_F(PackageTest, InstalledProgramsShowTheirWindows)
{
    XSession session;
    ASSERT_TRUE(session.isRunning());

    session.start(unpacked(installedPrograms[0].binary));
    const QString aphorel = session.waitForWindow(aphorelTitle, 30s);
    ASSERT_FALSE(aphorel.isEmpty()) << "the installed quote viewer showed no window";
    EXPECT_EQ(windowClass(session, aphorel), startupWindowClass(unpacked(installedPrograms[0].desktopEntry())));

    QRect main;
    ASSERT_TRUE(waitUntil([&] { return (main = session.geometry(aphorel)).size() == aphorelClientSize; }, 20s));
    const QPoint help = main.topLeft() + helpButtonCentre;
    session.movePointerLikeMouse(help.x(), help.y());
    session.click(1);
    EXPECT_FALSE(session.waitForWindow(helpTitle, 30s).isEmpty())
        << "the installed quote viewer did not open its installed help file";

    // The eyes open at the pointer, on top: away from the quote viewer.
    session.movePointer(10, 10);
    session.start(unpacked(installedPrograms[1].binary));
    const QString glowerbox = session.waitForWindow(glowerboxTitle, 30s);
    ASSERT_FALSE(glowerbox.isEmpty()) << "the installed desktop eyes showed no window";
    EXPECT_EQ(windowClass(session, glowerbox), startupWindowClass(unpacked(installedPrograms[1].desktopEntry())));
}

} // namespace
