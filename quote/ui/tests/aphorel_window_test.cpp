#include "placement.h"
#include "xsession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

namespace {

const QString mainTitle = QStringLiteral("Kestrova Aphorel  ");
const QString toolbarTitle = QStringLiteral("Microsoft Office Shortcut Bar");
const QSize clientSize(385, 263);

class AphorelWindowTest : public testing::Test {
protected:
    QProcess* startAphorel() { return m_session.start(QStringLiteral(APHOREL_PATH)); }
    QString waitForMainWindow() { return m_session.waitForWindow(mainTitle, 30s); }

    // Starts the program and answers how long its window took to appear, in seconds.
    double secondsUntilWindow()
    {
        QElapsedTimer timer;
        timer.start();
        startAphorel();
        const QString window = m_session.waitForWindow(mainTitle, 30s);
        return window.isEmpty() ? -1 : timer.elapsed() / 1000.0;
    }
    void showOtherWindow(const QString& title)
    {
        m_session.start(QStringLiteral("xmessage"), { QStringLiteral("-title"), title, QStringLiteral("toolbar") });
        ASSERT_FALSE(m_session.waitForWindow(QRegularExpression::escape(title), 20s).isEmpty());
    }
    QString settingsText() const
    {
        QFile file(m_session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QRgb pixelAt(QPoint point) const
    {
        const QImage screen = m_session.screenshot();
        return screen.isNull() ? 0 : screen.pixel(point);
    }

    XSession m_session;
};

}

TEST_F(AphorelWindowTest, ShowsTodaysQuotationCentredUnderItsCaption)
{
    ASSERT_TRUE(m_session.isRunning());
    startAphorel();
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window titled \"Kestrova Aphorel  \"";

    // Xvfb has no window manager, so the outer size is the client area.
    const QPoint place = centredPosition(QSize(1024, 768) * TwipsPerPixel, clientSize * TwipsPerPixel);
    const QRect expected(QPoint(twipsToPixels(place.x()), twipsToPixels(place.y())), clientSize);
    EXPECT_EQ(expected, QRect(319, 252, 385, 263));
    QRect geometry;
    waitUntil([&] { return (geometry = m_session.geometry(window)) == expected; }, 10s);
    EXPECT_EQ(geometry, expected);

    const QImage screen = m_session.screenshot();
    ASSERT_FALSE(screen.isNull());
    const QPoint origin = expected.topLeft();
    EXPECT_EQ(QColor(screen.pixel(origin + QPoint(5, 5))), QColor(0, 128, 128)) << "desktop colour";
    EXPECT_EQ(QColor(screen.pixel(origin + QPoint(18, 190))), QColor(Qt::white)) << "quote panel";
    EXPECT_NE(QColor(screen.pixel(origin + QPoint(18, 210))), QColor(0, 128, 128)) << "Close button face";
    if (!qEnvironmentVariableIsEmpty("APHOREL_SCREENSHOT"))
        screen.copy(QRect(origin - QPoint(10, 10), clientSize + QSize(20, 20)))
            .save(qEnvironmentVariable("APHOREL_SCREENSHOT"));
}

TEST_F(AphorelWindowTest, SecondCopyEndsAtOnceAndTheFirstStays)
{
    QProcess* first = startAphorel();
    ASSERT_FALSE(waitForMainWindow().isEmpty());

    QProcess* second = startAphorel();
    EXPECT_EQ(m_session.waitForExit(second, 20s), std::optional<int>(0));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(m_session.findWindows(mainTitle).size(), 1);
}

TEST_F(AphorelWindowTest, ACrashedCopyDoesNotBlockTheNext)
{
    QProcess* first = startAphorel();
    ASSERT_FALSE(waitForMainWindow().isEmpty());
    first->kill();
    first->waitForFinished(10000);
    ASSERT_TRUE(m_session.waitForNoWindow(mainTitle, 10s));

    startAphorel();
    EXPECT_FALSE(waitForMainWindow().isEmpty());
}

TEST_F(AphorelWindowTest, TheOfficeToolbarDelaysTheWindowTwoToThreeSeconds)
{
    showOtherWindow(toolbarTitle);
    const double seconds = secondsUntilWindow();
    ASSERT_GT(seconds, 0) << "no window";
    EXPECT_GE(seconds, 2.0);
    // Three seconds of waiting plus a generous allowance for starting on a busy machine.
    EXPECT_LT(seconds, 8.0);
}

TEST_F(AphorelWindowTest, WithoutTheToolbarTheWindowComesAtOnce)
{
    const double seconds = secondsUntilWindow();
    ASSERT_GT(seconds, 0) << "no window";
    EXPECT_LT(seconds, 2.0);
}

TEST_F(AphorelWindowTest, ATitleThatOnlyContainsTheToolbarsNameDoesNotDelay)
{
    showOtherWindow(toolbarTitle + QStringLiteral(" Settings"));
    const double seconds = secondsUntilWindow();
    ASSERT_GT(seconds, 0) << "no window";
    EXPECT_LT(seconds, 2.0);
}

TEST_F(AphorelWindowTest, HoverFramesFollowThePointer)
{
    startAphorel();
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty());
    QRect geometry;
    ASSERT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)).size() == clientSize; }, 10s));
    const QPoint origin = geometry.topLeft();
    // A point on each button's frame line (left edge) and one on its plain face.
    const QPoint closeFrame = origin + QPoint(16 + 1, 204 + 12);
    const QPoint copyFrame = origin + QPoint(105 + 1, 204 + 12);
    const QPoint face = origin + QPoint(16 + 4, 204 + 19);
    const QRgb faceColour = pixelAt(face);

    m_session.movePointerLikeMouse(origin.x() + 60, origin.y() + 214);
    EXPECT_TRUE(waitUntil([&] { return pixelAt(closeFrame) != faceColour; }, 10s)) << "Close's frame shows";

    m_session.movePointerLikeMouse(origin.x() + 150, origin.y() + 214);
    EXPECT_TRUE(waitUntil([&] { return pixelAt(copyFrame) != faceColour; }, 10s)) << "Copy's frame shows";
    EXPECT_EQ(pixelAt(closeFrame), faceColour) << "and Close's is gone";

    m_session.movePointerLikeMouse(origin.x() + 104, origin.y() + 214); // the gap
    EXPECT_TRUE(waitUntil([&] { return pixelAt(copyFrame) == faceColour; }, 10s)) << "the gap clears it";
}

TEST_F(AphorelWindowTest, ClicksOnTheDateCaptionStoreMinusOneThenZero)
{
    startAphorel();
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty());
    QRect geometry;
    ASSERT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)).size() == clientSize; }, 10s));
    const QPoint date = geometry.topLeft() + QPoint(109 + 84, 230 + 10);
    EXPECT_TRUE(settingsText().isEmpty());

    m_session.movePointer(date.x(), date.y());
    m_session.click(1);
    EXPECT_TRUE(waitUntil([&] { return settingsText() == "[Info]\nRandom=-1\n"; }, 10s)) << settingsText().toStdString();

    // Far enough apart not to make a double click.
    std::this_thread::sleep_for(1s);
    m_session.click(1);
    EXPECT_TRUE(waitUntil([&] { return settingsText() == "[Info]\nRandom=0\n"; }, 10s)) << settingsText().toStdString();
}

TEST_F(AphorelWindowTest, AWidenedWindowIsPutBackByThePointerOverItsBackground)
{
    startAphorel();
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty());
    QRect centred;
    ASSERT_TRUE(waitUntil([&] { return (centred = m_session.geometry(window)).size() == clientSize; }, 10s));

    // Some window managers ignore size hints; here the X server is told directly.
    m_session.tool(QStringLiteral("xdotool"), { QStringLiteral("windowmove"), window, QStringLiteral("10"), QStringLiteral("20") });
    m_session.tool(QStringLiteral("xdotool"), { QStringLiteral("windowsize"), window, QStringLiteral("500"), QStringLiteral("263") });
    ASSERT_TRUE(waitUntil([&] { return m_session.geometry(window).width() == 500; }, 10s));

    // The desktop-coloured margin left of the panel.
    const QRect widened = m_session.geometry(window);
    m_session.movePointerLikeMouse(widened.x() + 8, widened.y() + 100);
    m_session.movePointerLikeMouse(widened.x() + 6, widened.y() + 110);
    // Put back to its size and to the centre of the designed outer size (393 x 290 pixels).
    const QPoint place = centredPosition(QSize(1024, 768) * TwipsPerPixel, QSize(5895, 4350));
    const QRect expected(QPoint(twipsToPixels(place.x()), twipsToPixels(place.y())), clientSize);
    QRect geometry;
    EXPECT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)) == expected; }, 10s))
        << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x" << geometry.height();
}
