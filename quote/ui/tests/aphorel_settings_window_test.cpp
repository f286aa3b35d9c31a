// Clicks on the date caption while another program holds the settings writers' lock, on every
// desktop of the harness: each click once held the window for about a second, so that six
// clicks made Close wait six seconds with the window neither redrawing nor answering. The
// window must answer at once, and the mode chosen last is the one stored.
#include "filecontent.h"
#include "lockholder.h"
#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace aphorel {

using namespace std::chrono_literals;

namespace {

const QString mainTitle = QStringLiteral("Kestrova Aphorel  ");
const QSize clientSize(385, 263);
const QPoint dateCaption(109 + 84, 230 + 10);
const QPoint closeButton(16 + 44, 204 + 10);
const QByteArray storedOff = "; mine\n[Info]\nRandom=0\n";
const QByteArray storedOn = "; mine\n[Info]\nRandom=-1\n";
// Far enough apart that no two clicks make a double click.
constexpr auto ClickSpacing = 450ms;

class HeldSettingsLock : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.isRunning());
        ASSERT_TRUE(writeFile(settingsPath(), storedOff));
        m_writer.emplace(settingsPath() + QStringLiteral(".lock"));
        ASSERT_TRUE(m_writer->isHolding());
        m_program = m_session.start(QStringLiteral(APHOREL_PATH));
        const QString window = m_session.waitForWindow(mainTitle, 30s);
        ASSERT_FALSE(window.isEmpty());
        QRect geometry;
        ASSERT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)).size() == clientSize; }, 10s));
        m_origin = geometry.topLeft();
    }
    QString settingsPath() const { return m_session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini"); }
    void clickAt(QPoint inWindow)
    {
        m_session.movePointerLikeMouse(m_origin.x() + inWindow.x(), m_origin.y() + inWindow.y());
        m_session.click(1);
    }
    void clickTheDate(int times)
    {
        for (int click = 0; click < times; ++click) {
            clickAt(dateCaption);
            std::this_thread::sleep_for(ClickSpacing);
        }
    }

    XSession m_session;
    std::optional<LockHolder> m_writer;
    QProcess* m_program = nullptr;
    QPoint m_origin;
};

} // namespace

// Ten clicks held the window ten seconds before Close was taken; now the window answers Close
// at once, however many clicks wait for the lock.
TEST_F(HeldSettingsLock, ClicksNeverHoldUpTheWindow)
{
    clickTheDate(10);
    QElapsedTimer sinceClose;
    clickAt(closeButton);
    sinceClose.start();
    EXPECT_EQ(m_session.waitForExit(m_program, 30s), std::optional<int>(0));
    EXPECT_LT(sinceClose.elapsed(), 2500) << "Close waited behind the clicks";
    EXPECT_EQ(contentOf(settingsPath()), storedOff) << "written past another writer's lock";
    EXPECT_EQ(QDir(QFileInfo(settingsPath()).path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
              "Aphorel.ini Aphorel.ini.lock");
}

// Three clicks (on, off, on) while the lock is held, and the other writer done right after:
// the mode chosen last is stored, once the lock is free.
TEST_F(HeldSettingsLock, TheModeChosenLastIsStoredOnceTheLockIsFree)
{
    clickTheDate(3);
    m_writer.reset();
    EXPECT_TRUE(waitUntil([&] { return contentOf(settingsPath()) == storedOn; }, 10s))
        << contentOf(settingsPath()).toStdString();
    EXPECT_EQ(m_program->state(), QProcess::Running);
}

} // namespace aphorel
