#include "orcascreenreader.h"
#include "runningeyes.h"
#include "xsession.h"

#include <gtest/gtest.h>

// The eyes as Orca speaks them to a blind user who reaches them from the keyboard: Orca itself
// runs on the test's session, and what it says is checked as it says it.

namespace glowerbox {

using namespace std::chrono_literals;

namespace {

// Orca answers within a second on an idle machine; a loaded one takes many times that.
constexpr auto Deadline = 60s;

} // namespace

// Shift+F10 opens the menu with its first item selected, which Orca speaks at once; Move chosen
// from it moves the monster by the arrow keys, and Return keeps the place.
TEST(GlowerboxOrca, ShiftF10SpeaksAnItemAtOnceAndAKeyboardMoveGoesByTheArrows)
{
    XSession session;
    OrcaScreenReader orca(session);
    ASSERT_TRUE(session.isRunning());
    ASSERT_TRUE(orca.error().isEmpty()) << orca.error().toStdString();
    const RunningEyes eyes = startEyes(session, { 300, 200 }, ScreenReader::programEnvironment());
    ASSERT_FALSE(eyes.window.isEmpty());
    ASSERT_FALSE(orca.reader().waitForApplication(QStringLiteral("glowerbox"), Deadline).isNull());
    session.activate(eyes.window);
    ASSERT_TRUE(waitUntil([&] { return session.activeWindow() == eyes.window; }, Deadline));

    orca.forgetSpoken();
    session.key(QStringLiteral("shift+F10"));
    EXPECT_FALSE(orca.waitForSpeechContaining(QStringLiteral("About ..."), Deadline).isEmpty())
        << "no menu item spoken: " << orca.describeSpoken().toStdString();

    orca.forgetSpoken();
    session.key(QStringLiteral("Down"));
    ASSERT_FALSE(orca.waitForSpeechContaining(QStringLiteral("Move"), Deadline).isEmpty())
        << orca.describeSpoken().toStdString();
    session.key(QStringLiteral("Return"));
    ASSERT_TRUE(waitForMenuClosed(session, eyes));

    const QPoint corner = session.geometry(eyes.window).topLeft();
    QPoint seen;
    EXPECT_TRUE(waitUntil(
        [&] {
            session.key(QStringLiteral("Right"));
            session.key(QStringLiteral("Down"));
            seen = session.geometry(eyes.window).topLeft();
            return seen.x() > corner.x() && seen.y() > corner.y();
        },
        Deadline))
        << "the arrows left the monster at " << seen.x() << "," << seen.y();
    session.key(QStringLiteral("Return"));
    // Once the arrows sent before Return have all been followed.
    QPoint kept;
    waitUntil(
        [&] {
            kept = session.geometry(eyes.window).topLeft();
            std::this_thread::sleep_for(300ms);
            return session.geometry(eyes.window).topLeft() == kept;
        },
        Deadline);
    session.key(QStringLiteral("Left"));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(session.geometry(eyes.window).topLeft(), kept) << "the arrows still move the monster after Return";
}

} // namespace glowerbox
