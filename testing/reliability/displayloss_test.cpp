// When the X server goes away under a running program, the program ends by itself with a
// message and exit code 1: no hang, no crash, also with a modal window open.
#include "xsession.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct LossCase {
    const char* name;
    const char* program;
    const char* window; // whole title of the window to wait for
    bool openModal; // the eyes' information sheet or the viewer's About window
};

class DisplayLoss : public testing::TestWithParam<LossCase> { };

} // namespace

TEST_P(DisplayLoss, ProgramEndsWithAMessageAndCodeOne)
{
    const LossCase& row = GetParam();
    XSession session;
    ASSERT_TRUE(session.isRunning());
    QTemporaryDir folder;
    const QString errors = folder.filePath(QStringLiteral("stderr"));
    // Qt ends the program from inside its event handling, past every destructor, so what
    // LeakSanitizer would find then is no leak of ours.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    session.movePointer(300, 300);
    QProcess* program = session.start(
        QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("exec \"$0\" 2>\"$1\""), QString::fromUtf8(row.program), errors },
        folder.path(), environment);
    const QString title = QString::fromUtf8(row.window); // no character of it is special
    const QString window = session.waitForWindow(title, 60s);
    ASSERT_FALSE(window.isEmpty()) << "the program's window did not appear";

    if (row.openModal) {
        const QRect place = session.geometry(window);
        if (QString::fromUtf8(row.program).endsWith(QStringLiteral("glowerbox"))) {
            session.movePointer(place.x() + 95, place.y() + 100);
            session.click(3);
            std::this_thread::sleep_for(500ms);
            session.key(QStringLiteral("a"));
            ASSERT_TRUE(waitUntil([&] { return session.findWindows(title).size() >= 2; }, 30s))
                << "the information sheet did not open";
        } else {
            // The bar's About button, second in its first row.
            session.movePointer(place.x() + 283 + 44, place.y() + 204 + 10);
            session.click(1);
            ASSERT_TRUE(
                waitUntil([&] { return session.findWindows(QStringLiteral("About Aphorel")).size() >= 1; }, 30s))
                << "the About window did not open";
        }
    }

    session.killServer();
    const std::optional<int> exitCode = session.waitForExit(program, 30s);
    ASSERT_TRUE(exitCode.has_value()) << "the program hangs without its display";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << "the program crashed";
    EXPECT_EQ(*exitCode, 1);
    QFile messages(errors);
    ASSERT_TRUE(messages.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(messages.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("X11 connection broke"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, DisplayLoss,
                         testing::Values(LossCase { "EyesIdle", GLOWERBOX_PATH, "Glowerkin '95", false },
                                         LossCase { "EyesWithSheet", GLOWERBOX_PATH, "Glowerkin '95", true },
                                         LossCase { "ViewerIdle", APHOREL_PATH, "Kestrova Aphorel  ", false },
                                         LossCase { "ViewerWithAbout", APHOREL_PATH, "Kestrova Aphorel  ", true }),
                         [](const testing::TestParamInfo<LossCase>& row) { return std::string(row.param.name); });
