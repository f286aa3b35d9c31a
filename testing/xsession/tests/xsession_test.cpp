#include "xsession.h"

#include <gtest/gtest.h>

// The harness itself: if these fail, every window test would fail for the wrong reason.
TEST(XSession, ServesAPrivateDisplayWithPointerAndScreenshot)
{
    XSession session;
    ASSERT_TRUE(session.isRunning());
    EXPECT_TRUE(session.display().startsWith(QLatin1Char(':')));

    session.movePointer(321, 123);
    EXPECT_EQ(session.pointer(), QPoint(321, 123));

    const QImage screen = session.screenshot();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.size(), QSize(1024, 768));
}

TEST(XSession, TwoSessionsGetDifferentDisplays)
{
    XSession first;
    XSession second;
    ASSERT_TRUE(first.isRunning());
    ASSERT_TRUE(second.isRunning());
    EXPECT_NE(first.display(), second.display());
}

TEST(XSession, FindsAWindowByItsWholeTitleOnly)
{
    XSession session;
    ASSERT_TRUE(session.isRunning());
    session.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("harness probe"),
                                               QStringLiteral("hello")});
    const QString window = session.waitForWindow(QStringLiteral("harness probe"));
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(session.findWindows(QStringLiteral("harness")).isEmpty());
    EXPECT_GT(session.geometry(window).width(), 0);
}
