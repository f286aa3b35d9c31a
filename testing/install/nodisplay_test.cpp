#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// A display number no X server holds: no socket and no lock file. Xvfb -displayfd takes the
// lowest free number, so parallel window tests stay far below these.
QString unusedDisplay()
{
    for (int number = 4000; number < 4100; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    return {};
}

struct NoDisplayCase {
    const char* name;
    const char* program;
    bool displaySet; // set to a display nobody answers, or not set at all
};

void PrintTo(const NoDisplayCase& row, std::ostream* out)
{
    *out << row.name;
}

class NoDisplayTest : public testing::TestWithParam<NoDisplayCase> { };

// Qt's xcb platform would abort (a core dump and several lines about plugins); the program
// says what is wrong in one line and ends with code 1.
TEST_P(NoDisplayTest, SaysSoInOneLineAndEndsWithCodeOne)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY" })
        environment.remove(QString::fromLatin1(name));
    if (GetParam().displaySet) {
        const QString display = unusedDisplay();
        ASSERT_FALSE(display.isEmpty());
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromLatin1(GetParam().program), {});
    ASSERT_TRUE(process.waitForFinished(60000)) << "still running without a display";

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by a signal, as an abort does";
    EXPECT_EQ(process.exitCode(), 1);
    const QStringList lines =
        QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("display"))) << lines.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, NoDisplayTest,
                         testing::Values(NoDisplayCase { "QuoteViewerWithoutDisplay", APHOREL_PATH, false },
                                         NoDisplayCase { "QuoteViewerWithUnansweredDisplay", APHOREL_PATH, true },
                                         NoDisplayCase { "EyesWithoutDisplay", GLOWERBOX_PATH, false },
                                         NoDisplayCase { "EyesWithUnansweredDisplay", GLOWERBOX_PATH, true }),
                         [](const testing::TestParamInfo<NoDisplayCase>& row) { return std::string(row.param.name); });

} // namespace
