#include "sheetwindow.h"
#include "xsession.h"

#include <gtest/gtest.h>

// The sheet among other windows: these run on a bare X server, under openbox, and with
// ./test --desktops under xfwm4 and metacity and on several monitors.

namespace glowerbox {

namespace {

// The eyes stay above other windows; the sheet they open must come up above them, hold the
// program's input until it is closed, and stay above the eyes when they are brought to the
// front (as a click on their taskbar entry would).
TEST_F(SheetWindow, ComesUpOverTheEyesAndIsModal)
{
    ASSERT_NO_FATAL_FAILURE(openSheetFromTheMenu());
    EXPECT_GT(m_session.stackingLevel(m_sheet), m_session.stackingLevel(m_eyes));
    EXPECT_TRUE(waitUntil([&] { return m_session.activeWindow() == m_sheet; }, 10s))
        << "active: " << m_session.activeWindow().toStdString();

    // Moved aside, the sheet leaves the monster in sight: a right click on it opens no menu.
    m_session.tool(QStringLiteral("xdotool"),
                   { QStringLiteral("windowmove"), m_sheet, QStringLiteral("500"), QStringLiteral("400") });
    ASSERT_TRUE(waitUntil([&] { return m_session.geometry(m_sheet).x() >= 500; }, 10s));
    m_session.movePointer(m_eyesPlace.x() + 95, m_eyesPlace.y() + 100);
    m_session.click(3);
    std::this_thread::sleep_for(1s);
    const QStringList shown = m_session
                                  .tool(QStringLiteral("xdotool"),
                                        { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--pid"), QString::number(m_program->processId()) })
                                  .output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(shown.size(), 2) << "the eyes opened their menu under the sheet";

    if (m_session.windowManager() != WindowManager::None) {
        // A bare X server raises whatever it is told to; a window manager keeps a modal
        // window above the window it belongs to.
        m_session.activate(m_eyes);
        std::this_thread::sleep_for(1s);
        EXPECT_GT(m_session.stackingLevel(m_sheet), m_session.stackingLevel(m_eyes));
        EXPECT_EQ(m_session.activeWindow().toStdString(), m_sheet.toStdString());
    }

    m_session.activate(m_sheet);
    m_session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return sheetWindow(m_eyes).isEmpty(); }, 10s));
    EXPECT_EQ(m_program->state(), QProcess::Running);
}

} // namespace

} // namespace glowerbox
