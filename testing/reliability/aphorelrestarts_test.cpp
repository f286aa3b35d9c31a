// The quote viewer started a hundred times in a row under one X session, ended in turn by its
// Close button and by SIGKILL, now and then right after a click on the date caption, while it
// writes the setting. A copy that was killed never stops the next start, and the setting is
// always whole: the next start reads it without an error box.
#include "filecontent.h"
#include "xsession.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

using namespace std::chrono_literals;

namespace {

const QString mainTitle = QStringLiteral("Kestrova Aphorel  ");
const QByteArray storedOn = "[Info]\nRandom=-1\n";
const QByteArray storedOff = "[Info]\nRandom=0\n";

enum class Ending { CloseButton, KillIdle, KillDuringToggle, KillAfterToggle };

} // namespace

TEST(AphorelRestarts, HundredStartsWithKillsBetween)
{
    XSession session;
    ASSERT_TRUE(session.isRunning());
    const QString settings = session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini");
    std::mt19937 engine(314);
    int killedWhileWriting = 0;

    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess* program = session.start(QStringLiteral(APHOREL_PATH));
        const QString window = session.waitForWindow(mainTitle, 60s);
        ASSERT_FALSE(window.isEmpty()) << "no main window: an earlier copy blocks the start, or the "
                                          "stored setting gave an error";
        EXPECT_TRUE(session.findWindows(QStringLiteral("Warning!|Error")).isEmpty());
        const QRect client = session.geometry(window);
        const QPoint date = client.topLeft() + QPoint(192, 240);
        const QByteArray before = contentOf(settings);

        const auto ending = static_cast<Ending>(round % 4);
        switch (ending) {
        case Ending::CloseButton:
            session.movePointer(client.x() + 16 + 44, client.y() + 204 + 10);
            session.click(1);
            ASSERT_EQ(session.waitForExit(program, 30s), std::optional<int>(0));
            break;
        case Ending::KillIdle:
            program->kill();
            break;
        case Ending::KillDuringToggle:
            session.movePointer(date.x(), date.y());
            session.click(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(engine() % 40));
            program->kill();
            ++killedWhileWriting;
            break;
        case Ending::KillAfterToggle:
            session.movePointer(date.x(), date.y());
            session.click(1);
            EXPECT_TRUE(waitUntil(
                [&] {
                    const QByteArray now = contentOf(settings);
                    return now != before && (now == storedOn || now == storedOff);
                },
                20s))
                << "the click on the date caption stored no new mode";
            program->kill();
            break;
        }
        ASSERT_TRUE(session.waitForExit(program, 30s).has_value());

        const QByteArray after = contentOf(settings);
        EXPECT_TRUE(after.isEmpty() || after == storedOn || after == storedOff)
            << "torn setting: " << after.toStdString();
        if (ending == Ending::CloseButton || ending == Ending::KillIdle) {
            EXPECT_EQ(after, before) << "the setting changed without a click";
        }
    }
    EXPECT_FALSE(contentOf(settings).isEmpty()) << "no toggle was ever stored";
    std::cout << "[ figures  ] 100 starts, " << killedWhileWriting << " kills right after a toggle\n";
}
