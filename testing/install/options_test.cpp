#include "xsession.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

using namespace std::chrono_literals;

namespace {

struct Program {
    const char* name;
    const char* path;
    const char* version;
    const char* windowTitle; // a pattern, as XSession::findWindows takes it
};

const Program aphorel { "aphorel", APHOREL_PATH, APHOREL_VERSION, "Kestrova Aphorel  " };
const Program glowerbox { "glowerbox", GLOWERBOX_PATH, GLOWERBOX_VERSION, "Glowerkin '95" };

void PrintTo(const Program& program, std::ostream* out)
{
    *out << program.name;
}

enum class Outcome {
    Help, // printed on standard output, exit code 0
    Version,
    Mistake, // error and usage on standard error, exit code 2
    QtOption, // taken by Qt: the program goes on as it does without options
};

struct OptionCase {
    const char* name;
    QStringList arguments;
    Outcome outcome;
    QString mistake = {}; // what the error line must name
};

void PrintTo(const OptionCase& row, std::ostream* out)
{
    *out << row.name;
}

const OptionCase optionCases[] = {
    { "ShortHelp", { QStringLiteral("-h") }, Outcome::Help },
    { "LongHelp", { QStringLiteral("--help") }, Outcome::Help },
    { "HelpAfterQtOption", { QStringLiteral("-reverse"), QStringLiteral("--help") }, Outcome::Help },
    { "ShortVersion", { QStringLiteral("-v") }, Outcome::Version },
    { "LongVersion", { QStringLiteral("--version") }, Outcome::Version },
    { "UnknownLongOption", { QStringLiteral("--bogus") }, Outcome::Mistake, QStringLiteral("bogus") },
    { "UnknownShortOption", { QStringLiteral("-x") }, Outcome::Mistake, QStringLiteral("'x'") },
    // Qt's options are words after one dash, so letters do not bundle.
    { "BundledLetters", { QStringLiteral("-hv") }, Outcome::Mistake, QStringLiteral("hv") },
    { "HelpWithUnknownOption",
      { QStringLiteral("--help"), QStringLiteral("--bogus") },
      Outcome::Mistake,
      QStringLiteral("bogus") },
    { "StrayArgument", { QStringLiteral("stray") }, Outcome::Mistake, QStringLiteral("stray") },
    { "QtOptionWithoutItsValue", { QStringLiteral("-display") }, Outcome::Mistake, QStringLiteral("display") },
    { "QtReverse", { QStringLiteral("-reverse") }, Outcome::QtOption },
    { "QtStyle", { QStringLiteral("-style"), QStringLiteral("fusion") }, Outcome::QtOption },
    { "QtStyleWithEquals", { QStringLiteral("-style=fusion") }, Outcome::QtOption },
    { "QtWindowGeometry", { QStringLiteral("-qwindowgeometry"), QStringLiteral("200x100+10+10") }, Outcome::QtOption },
    { "QtPlatformWithTwoDashes", { QStringLiteral("--platform"), QStringLiteral("xcb") }, Outcome::QtOption },
    { "QtSession", { QStringLiteral("-session"), QStringLiteral("restored") }, Outcome::QtOption },
};

struct ProgramRun {
    std::optional<int> exitCode; // nullopt: still running at the deadline (then killed)
    QString standardOutput;
    QString standardError;
};

ProgramRun run(const Program& program, const QStringList& arguments, const QProcessEnvironment& environment,
               std::chrono::milliseconds deadline = 30s)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromLatin1(program.path), arguments);
    ProgramRun result;
    if (process.waitForFinished(static_cast<int>(deadline.count())) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QProcessEnvironment withoutDisplay(QProcessEnvironment environment)
{
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Help, version and mistakes end the program before it looks for a display, so they read
// the same with a display and without.
void expectPrinted(const Program& program, const OptionCase& row, const ProgramRun& result)
{
    const QString name = QString::fromLatin1(program.name);
    const QString usage = QStringLiteral("Usage: ") + name + QStringLiteral(" [options]");
    switch (row.outcome) {
    case Outcome::Help:
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_TRUE(result.standardOutput.startsWith(usage + QLatin1Char('\n'))) << result.standardOutput.toStdString();
        EXPECT_TRUE(result.standardOutput.contains(QStringLiteral("\n  -h, --help ")));
        EXPECT_TRUE(result.standardOutput.contains(QStringLiteral("\n  -v, --version ")));
        EXPECT_FALSE(result.standardOutput.contains(QStringLiteral("-display ")))
            << "Qt's options stay out of the list";
        EXPECT_TRUE(result.standardError.isEmpty()) << result.standardError.toStdString();
        break;
    case Outcome::Version:
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_EQ(result.standardOutput,
                  name + QLatin1Char(' ') + QString::fromLatin1(program.version) + QLatin1Char('\n'));
        EXPECT_TRUE(result.standardError.isEmpty()) << result.standardError.toStdString();
        break;
    case Outcome::Mistake: {
        EXPECT_EQ(result.exitCode, 2) << result.standardOutput.toStdString() << result.standardError.toStdString();
        EXPECT_TRUE(result.standardOutput.isEmpty()) << result.standardOutput.toStdString();
        const QStringList lines = result.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2) << result.standardError.toStdString();
        EXPECT_LE(lines.size(), 3) << result.standardError.toStdString();
        EXPECT_TRUE(lines[0].startsWith(name + QStringLiteral(": "))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(row.mistake)) << lines[0].toStdString();
        EXPECT_EQ(lines[1], usage);
        break;
    }
    case Outcome::QtOption:
        FAIL() << "not a printed outcome";
    }
}

class OptionsWithoutDisplay : public testing::TestWithParam<std::tuple<Program, OptionCase>> { };

// No display at all: help, version and mistakes still work; Qt's options are taken, and the
// program then ends as it does without options, with code 1 and one line about the display.
TEST_P(OptionsWithoutDisplay, AnswerWithoutOpeningADisplay)
{
    const auto& [program, row] = GetParam();
    const ProgramRun result = run(program, row.arguments, withoutDisplay(QProcessEnvironment::systemEnvironment()));
    if (row.outcome != Outcome::QtOption) {
        expectPrinted(program, row, result);
        return;
    }
    EXPECT_EQ(result.exitCode, 1) << result.standardError.toStdString();
    const QStringList lines = result.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << result.standardError.toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("display"))) << lines.first().toStdString();
}

// One X server for the whole suite; every program a case starts is ended with it.
class OptionsOnDisplay : public testing::TestWithParam<std::tuple<Program, OptionCase>> {
protected:
    static void SetUpTestSuite() { s_session = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { s_session.reset(); }
    void SetUp() override { ASSERT_TRUE(s_session->isRunning()); }

    static inline std::unique_ptr<XSession> s_session;
};

// On a display, help, version and mistakes open no window; Qt's options let the window open.
TEST_P(OptionsOnDisplay, PrintOrOpenTheWindow)
{
    const auto& [program, row] = GetParam();
    const QString title = QString::fromLatin1(program.windowTitle);
    ASSERT_TRUE(s_session->waitForNoWindow(title, 20s)) << "a window of an earlier case is still open";
    if (row.outcome != Outcome::QtOption) {
        expectPrinted(program, row, run(program, row.arguments, s_session->environment()));
        EXPECT_TRUE(s_session->findWindows(title).isEmpty());
        return;
    }
    QProcess* started = s_session->start(QString::fromLatin1(program.path), row.arguments);
    EXPECT_FALSE(s_session->waitForWindow(title, 30s).isEmpty())
        << "no window; the program said: " << started->readAllStandardError().toStdString();
    started->kill();
    started->waitForFinished(10000);
}

const auto bothPrograms = testing::Values(aphorel, glowerbox);

std::string caseName(const testing::TestParamInfo<std::tuple<Program, OptionCase>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Table, OptionsWithoutDisplay, testing::Combine(bothPrograms, testing::ValuesIn(optionCases)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Table, OptionsOnDisplay, testing::Combine(bothPrograms, testing::ValuesIn(optionCases)),
                         caseName);

class QtOptionsReachQt : public testing::TestWithParam<Program> {
protected:
    void SetUp() override { ASSERT_TRUE(m_session.isRunning()); }

    XSession m_session;
};

// The display named by -display is the one checked and the one the window opens on, with
// DISPLAY unset.
TEST_P(QtOptionsReachQt, DisplayOptionStandsInForTheVariable)
{
    const Program& program = GetParam();
    QProcessEnvironment environment = withoutDisplay(m_session.environment());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromLatin1(program.path), { QStringLiteral("-display"), m_session.display() });
    EXPECT_FALSE(m_session.waitForWindow(QString::fromLatin1(program.windowTitle), 30s).isEmpty())
        << "no window; the program said: " << process.readAllStandardError().toStdString();
    process.kill();
    process.waitForFinished(10000);
}

// -name reaches Qt's X11 platform: it becomes the instance part of the window's WM_CLASS.
TEST_P(QtOptionsReachQt, NameOptionNamesTheWindowInstance)
{
    const Program& program = GetParam();
    m_session.start(QString::fromLatin1(program.path), { QStringLiteral("-name"), QStringLiteral("probe") });
    const QString window = m_session.waitForWindow(QString::fromLatin1(program.windowTitle), 30s);
    ASSERT_FALSE(window.isEmpty());
    const QString windowClass =
        m_session.tool(QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("WM_CLASS") }).output;
    EXPECT_EQ(windowClass.section(QLatin1Char('"'), 1, 1), QStringLiteral("probe")) << windowClass.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, QtOptionsReachQt, bothPrograms,
                         [](const testing::TestParamInfo<Program>& row) { return std::string(row.param.name); });

// -platform is the platform the viewer checks for: offscreen needs no display, so the viewer
// runs without one instead of ending with code 1.
TEST(QuoteViewerOptions, PlatformOptionStandsInForTheVariable)
{
    XSession session; // for its scratch home and XDG folders
    const ProgramRun result = run(aphorel, { QStringLiteral("-platform"), QStringLiteral("offscreen") },
                                  withoutDisplay(session.environment()), 5s);
    EXPECT_FALSE(result.exitCode.has_value())
        << "ended with " << result.exitCode.value_or(-1) << ": " << result.standardError.toStdString();
}

} // namespace
