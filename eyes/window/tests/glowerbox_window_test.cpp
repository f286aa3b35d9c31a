#include "eyegeometry.h"
#include "outlineregion.h"
#include "runningeyes.h"
#include "samecolours.h"
#include "settledstrip.h"
#include "xsession.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The eyes on a bare X server: what they show does not depend on a window manager or the
// monitors. Placement, the menu, the move and stacking are in glowerbox_desktop_test.

namespace {

const QRgb rootColour = qRgb(0x12, 0x34, 0x56); // in no picture of the 16-colour palette

class GlowerboxWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isRunning());
        session.tool(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#123456")});
    }

    XSession session;
};

TEST_F(GlowerboxWindow, IsCutToTheHeadOutline)
{
    const RunningEyes eyes = startEyes(session, {300, 200});
    ASSERT_FALSE(eyes.window.isEmpty());
    const QRegion head = OutlineRegion(HeadShape);

    const std::vector<QRect> shape = session.shapeRectangles(eyes.window);
    ASSERT_EQ(shape.size(), 1u);
    EXPECT_EQ(shape.front(), head.boundingRect());

    int wrong = -1;
    waitUntil([&] {
        wrong = pixelsDisagreeingWithShape(rgb(session.screenshot()), eyes.geometry.topLeft(), head, rootColour);
        return wrong == 0;
    }, 15s);
    EXPECT_EQ(wrong, 0);
}

TEST_F(GlowerboxWindow, EyesOnScreenFollowThePointer)
{
    const RunningEyes eyes = startEyes(session, {100, 100});
    ASSERT_FALSE(eyes.window.isEmpty());
    const QPoint corner = eyes.geometry.topLeft();

    // A mouse moves the pointer and the server reports the motion; a warp (xdotool) moves it
    // without a word. Both, from rest and straight after each other, must be followed.
    enum class Mover { Mouse, Warp };
    struct Step {
        QPoint pointer;
        Mover mover;
    };
    // Far right on the centre row, far left and low, straight above, between the eyes.
    for (const auto& [pointer, mover] : {Step {{900, 171}, Mover::Warp}, Step {{5, 700}, Mover::Mouse},
                                         Step {{199, 2}, Mover::Mouse}, Step {{200, 190}, Mover::Warp},
                                         Step {{900, 171}, Mover::Mouse}, Step {{5, 700}, Mover::Warp}}) {
        if (mover == Mover::Mouse)
            session.movePointerLikeMouse(pointer.x(), pointer.y());
        else
            session.movePointer(pointer.x(), pointer.y());
        const QImage expected = settledStrip(pointer - corner);
        const QImage seen = waitForStrip(session, corner, expected);
        EXPECT_TRUE(sameColours(seen, expected))
            << (mover == Mover::Mouse ? "moved" : "warped") << " to " << pointer.x() << "," << pointer.y()
            << keepForInspection(seen, expected);
    }
}

TEST_F(GlowerboxWindow, TwoCopiesShowTwoMonsters)
{
    const RunningEyes first = startEyes(session, {100, 100});
    ASSERT_FALSE(first.window.isEmpty());
    session.movePointer(800, 600);
    session.start(QStringLiteral(GLOWERBOX_PATH));
    EXPECT_TRUE(waitUntil([&] { return session.findWindows(EyesTitle).size() == 2; }, 20s));
}

TEST(GlowerboxWithoutDisplay, EndsWithAMessageAndAFailureCode)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(GLOWERBOX_PATH));
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardError().contains("display"));
}

}
