#include "commandline.h"
#include "installedprograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Options as a listing shows them, in its order: the names ("-h, --help") and the description,
// its words joined by single spaces wherever the listing wrapped it.
using OptionList = std::vector<std::pair<std::string, std::string>>;

qsizetype indentOf(const QString& line)
{
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == QLatin1Char(' '))
        ++indent;
    return indent;
}

// Names and description of a tag line, where the description may follow on the same line
// after a gap of two or more spaces.
std::pair<std::string, std::string> splitTag(const QString& tag)
{
    const qsizetype gap = tag.indexOf(QStringLiteral("  "));
    if (gap < 0)
        return { tag.toStdString(), std::string() };
    return { tag.left(gap).toStdString(), tag.mid(gap).simplified().toStdString() };
}

void addToDescription(OptionList& options, const QString& line)
{
    std::string& description = options.back().second;
    description = (QString::fromStdString(description) + QLatin1Char(' ') + line).simplified().toStdString();
}

// Qt's help: "  -h, --help     Print ...", a long description going on in lines indented further.
OptionList optionsOfHelp(const QString& help)
{
    OptionList options;
    const QStringList lines = help.split(QLatin1Char('\n'));
    qsizetype index = lines.indexOf(QStringLiteral("Options:"));
    if (index < 0)
        return options;
    for (++index; index < lines.size() && !lines[index].trimmed().isEmpty(); ++index) {
        const QString& line = lines[index];
        if (indentOf(line) == 2 && line.trimmed().startsWith(QLatin1Char('-')))
            options.push_back(splitTag(line.trimmed()));
        else if (!options.empty())
            addToDescription(options, line);
    }
    return options;
}

// man's rendering of the OPTIONS section: each tag at the section's indent of 7, its
// description indented further; a subsection, a paragraph or the next section ends the list.
OptionList optionsOfManualPage(const QString& page)
{
    OptionList options;
    const QStringList lines = page.split(QLatin1Char('\n'));
    qsizetype index = lines.indexOf(QStringLiteral("OPTIONS"));
    if (index < 0)
        return options;
    for (++index; index < lines.size(); ++index) {
        const QString& line = lines[index];
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype indent = indentOf(line);
        if (indent == 7 && line.trimmed().startsWith(QLatin1Char('-')))
            options.push_back(splitTag(line.trimmed()));
        else if (indent > 7 && !options.empty())
            addToDescription(options, line);
        else
            break;
    }
    return options;
}

struct Output {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

Output runApart(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Output output;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        output.exitCode = process.exitCode();
    output.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    output.standardError = QString::fromUtf8(process.readAllStandardError());
    return output;
}

// man as lintian runs it: plain UTF-8, no pager, no hyphenation or justification to undo.
QProcessEnvironment manEnvironment(int width)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QString::number(width));
    environment.insert(QStringLiteral("MANROFFSEQ"), QString());
    environment.remove(QStringLiteral("MANOPT"));
    return environment;
}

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

    static QString lineWith(const QString& text, const QString& part)
    {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(part))
                return line;
        return {};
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

// Debian's flags (dpkg-buildflags with hardening=+all): relocations read-only and bound at
// start, stack canaries. _FORTIFY_SOURCE needs an optimised build, which this is not.
TEST_F(InstallTest, ProgramsAreBuiltHardened)
{
    for (const InstalledProgram& program : installedPrograms) {
        const QString binary = installed(program.binary);
        SCOPED_TRACE(binary.toStdString());
        const CommandResult headers = runCommand(QStringLiteral(READELF_PROGRAM),
                                                 { QStringLiteral("--program-headers"), QStringLiteral("--dynamic"),
                                                   QStringLiteral("--dyn-syms"), QStringLiteral("--wide"), binary });
        ASSERT_EQ(headers.exitCode, 0) << headers.output.toStdString();
        EXPECT_TRUE(headers.output.contains(QStringLiteral(" GNU_RELRO ")));
        const QString flags = lineWith(headers.output, QStringLiteral("(FLAGS_1)"));
        EXPECT_TRUE(flags.contains(QStringLiteral(" NOW"))) << flags.toStdString();
        EXPECT_TRUE(flags.contains(QStringLiteral(" PIE"))) << flags.toStdString();
        EXPECT_TRUE(headers.output.contains(QStringLiteral(" __stack_chk_fail")));
    }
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

        // A desktop entry is data: launchers run Exec, never the entry.
        EXPECT_FALSE(QFileInfo(entry).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));

        const QHash<QString, QString> keys = desktopEntryKeys(entry);
        EXPECT_EQ(keys.value(QStringLiteral("Exec")), QFileInfo(program.binary).fileName());
        EXPECT_EQ(keys.value(QStringLiteral("Icon")), program.desktopId);
    }
}

// The viewer's entry is DBusActivatable: launchers that read that ask the session bus for the
// name that is its desktop id, and the bus starts the program from the service file of that
// name, which must name the installed program by its absolute path.
TEST_F(InstallTest, TheViewersEntryIsActivatedOverTheSessionBus)
{
    const QHash<QString, QString> entry = desktopEntryKeys(installed(installedPrograms[0].desktopEntry()));
    EXPECT_EQ(entry.value(QStringLiteral("DBusActivatable")), QStringLiteral("true"));
    EXPECT_FALSE(
        desktopEntryKeys(installed(installedPrograms[1].desktopEntry())).contains(QStringLiteral("DBusActivatable")))
        << "the eyes run as many copies as they are started";

    QFile service(installed(installedBusService));
    ASSERT_TRUE(service.open(QIODevice::ReadOnly)) << installedBusService.toStdString();
    const QStringList lines = QString::fromUtf8(service.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines,
              (QStringList { QStringLiteral("[D-BUS Service]"), QStringLiteral("Name=" APHOREL_DESKTOP_ID),
                             QStringLiteral("Exec=") + installed(installedPrograms[0].binary) }));
    EXPECT_TRUE(QFileInfo(installed(installedPrograms[0].binary)).isExecutable());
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
        // The older validator, stricter in places: software centres show no version without a release.
        const CommandResult strictValidation = runCommand(QStringLiteral(APPSTREAM_UTIL),
                                                          { QStringLiteral("validate"), metainfo });
        EXPECT_EQ(strictValidation.exitCode, 0) << strictValidation.output.toStdString();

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

// man's own checks (groff's warnings, as lintian asks for them) find nothing to say.
TEST_F(InstallTest, ManualPagesAreInstalledAndPassManWarnings)
{
    for (const InstalledProgram& program : installedPrograms) {
        const QString page = installed(program.manualPage());
        SCOPED_TRACE(page.toStdString());
        ASSERT_TRUE(QFileInfo(page).isFile());
        const Output lint = runApart(QStringLiteral(MAN_PROGRAM),
                                     { QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                       QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), page },
                                     manEnvironment(80));
        EXPECT_EQ(lint.exitCode, 0);
        EXPECT_TRUE(lint.standardError.isEmpty()) << lint.standardError.toStdString();
        EXPECT_FALSE(lint.standardOutput.isEmpty()) << "nothing rendered";
    }
}

// The page's OPTIONS and the program's --help list the same options with the same words, so
// neither can change alone.
TEST_F(InstallTest, ManualPagesListTheOptionsHelpPrints)
{
    for (const InstalledProgram& program : installedPrograms) {
        SCOPED_TRACE(program.binary.toStdString());
        const Output help = runApart(installed(program.binary), { QStringLiteral("--help") },
                                     QProcessEnvironment::systemEnvironment());
        ASSERT_EQ(help.exitCode, 0) << help.standardError.toStdString();
        const Output page = runApart(QStringLiteral(MAN_PROGRAM),
                                     { QStringLiteral("--no-hyphenation"), QStringLiteral("--no-justification"),
                                       QStringLiteral("-l"), installed(program.manualPage()) },
                                     manEnvironment(100));
        ASSERT_EQ(page.exitCode, 0) << page.standardError.toStdString();

        const OptionList helpOptions = optionsOfHelp(help.standardOutput);
        ASSERT_FALSE(helpOptions.empty()) << help.standardOutput.toStdString();
        EXPECT_EQ(optionsOfManualPage(page.standardOutput), helpOptions)
            << "--help:\n"
            << help.standardOutput.toStdString() << "\nman:\n"
            << page.standardOutput.toStdString();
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
