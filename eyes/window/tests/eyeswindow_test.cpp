#include "eyesmenu.h"
#include "eyeswindow.h"
#include "outlineregion.h"
#include "syntheticeyeimages.h"
#include "windowmoveloop.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace glowerbox {
namespace {

struct MenuEntry {
    QString text; // empty for a separator
    std::optional<EyesCommand> command;
};

std::vector<MenuEntry> entriesOf(const QMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (const QAction* action : menu.actions())
        entries.push_back({ action->isSeparator() ? QString() : action->text(), CommandOf(action) });
    return entries;
}

const QAction* personalizeItem(const QMenu& menu)
{
    for (const QAction* action : menu.actions())
        if (CommandOf(action) == EyesCommand::Personalize)
            return action;
    return nullptr;
}

TEST(EyesMenu, HoldsTheFourCommandsInOrderWithSeparators)
{
    const auto menu = BuildEyesMenu(false, nullptr);
    const std::vector<MenuEntry> entries = entriesOf(*menu);
    ASSERT_EQ(entries.size(), 7u);
    const std::vector<std::pair<QString, std::optional<EyesCommand>>> expected {
        { QStringLiteral("&About ..."), EyesCommand::About },
        { QString(), std::nullopt },
        { QStringLiteral("&Move"), EyesCommand::Move },
        { QString(), std::nullopt },
        { QStringLiteral("&Personalize Me !"), EyesCommand::Personalize },
        { QString(), std::nullopt },
        { QStringLiteral("E&xit"), EyesCommand::Exit },
    };
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(entries[index].text, expected[index].first) << "item " << index;
        EXPECT_EQ(entries[index].command, expected[index].second) << "item " << index;
    }
}

TEST(EyesMenu, ChecksPersonalizeExactlyWhileThePlateShows)
{
    for (bool plateShown : { false, true }) {
        const auto menu = BuildEyesMenu(plateShown, nullptr);
        const QAction* personalize = personalizeItem(*menu);
        ASSERT_NE(personalize, nullptr);
        EXPECT_TRUE(personalize->isCheckable());
        EXPECT_EQ(personalize->isChecked(), plateShown);
    }
    EXPECT_EQ(CommandOf(nullptr), std::nullopt);
}

struct MenuRelease {
    const char* name;
    Qt::MouseButton button;
    bool chooses;
};

void PrintTo(const MenuRelease& value, std::ostream* out)
{
    *out << value.name;
}

class EyesMenuRelease : public testing::TestWithParam<MenuRelease> { };

// A press and release over "E&xit": only the left button's chooses it; after any other the
// menu stays open with nothing chosen.
TEST_P(EyesMenuRelease, OnlyTheLeftButtonChoosesAnItem)
{
    const auto menu = BuildEyesMenu(false, nullptr);
    QAction* exit = nullptr;
    for (QAction* action : menu->actions())
        if (CommandOf(action) == EyesCommand::Exit)
            exit = action;
    ASSERT_NE(exit, nullptr);
    QSignalSpy chosen(menu.get(), &QMenu::triggered);
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));

    const QPoint item = menu->actionGeometry(exit).center();
    QTest::mouseMove(menu.get(), item);
    QTest::mousePress(menu.get(), GetParam().button, Qt::NoModifier, item);
    QTest::mouseRelease(menu.get(), GetParam().button, Qt::NoModifier, item);
    QCoreApplication::processEvents();

    EXPECT_EQ(chosen.count(), GetParam().chooses ? 1 : 0);
    EXPECT_EQ(menu->isVisible(), !GetParam().chooses);
    if (GetParam().chooses) {
        EXPECT_EQ(CommandOf(chosen.first().first().value<QAction*>()), EyesCommand::Exit);
    }
    menu->hide();
}

INSTANTIATE_TEST_SUITE_P(Buttons, EyesMenuRelease,
                         testing::Values(MenuRelease { "left_chooses", Qt::LeftButton, true },
                                         MenuRelease { "right_does_nothing", Qt::RightButton, false },
                                         MenuRelease { "middle_does_nothing", Qt::MiddleButton, false }),
                         [](const testing::TestParamInfo<MenuRelease>& row) { return std::string(row.param.name); });

// A screen reader's Press triggers the item while the menu runs, without choosing it the way a
// click does; the menu must still close and hand over the command.
TEST(EyesMenu, AnItemTriggeredWhileOpenIsChosenAndClosesTheMenu)
{
    const auto menu = BuildEyesMenu(false, nullptr);
    QAction* personalize = nullptr;
    for (QAction* action : menu->actions())
        if (CommandOf(action) == EyesCommand::Personalize)
            personalize = action;
    ASSERT_NE(personalize, nullptr);
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, menu.get(), [&] {
        if (menu->isVisible()) {
            press.stop();
            personalize->trigger();
        }
    });
    press.start(20);
    // Should the trigger not end the menu, this does, and the test fails instead of hanging.
    QTimer::singleShot(10000, menu.get(), [&] { menu->close(); });

    EXPECT_EQ(ChooseFromMenu(*menu, QPoint(100, 100)), EyesCommand::Personalize);
    EXPECT_FALSE(menu->isVisible());
}

// Opened from the keyboard, the menu has its first item selected as it shows, so that a screen
// reader says it at once; opened with the mouse, nothing is selected until the pointer moves.
TEST(EyesMenu, OpenedFromTheKeyboardSelectsItsFirstItem)
{
    for (const MenuOpening opening : { MenuOpening::Keyboard, MenuOpening::Pointer }) {
        SCOPED_TRACE(opening == MenuOpening::Keyboard ? "keyboard" : "pointer");
        const auto menu = BuildEyesMenu(false, nullptr);
        QAction* selected = nullptr;
        bool seen = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, menu.get(), [&] {
            if (!menu->isVisible())
                return;
            // Past the turn of the loop in which the menu showed.
            if (!seen) {
                seen = true;
                return;
            }
            look.stop();
            selected = menu->activeAction();
            menu->close();
        });
        look.start(20);
        QTimer::singleShot(10000, menu.get(), [&] { menu->close(); });
        ChooseFromMenu(*menu, QPoint(100, 100), opening);
        EXPECT_TRUE(seen);
        EXPECT_EQ(selected, opening == MenuOpening::Keyboard ? menu->actions().value(0) : nullptr);
    }
}

struct KeyPress {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opensMenu;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const KeyPress& value, std::ostream* out)
{
    *out << value.name;
}

class MenuKeys : public testing::TestWithParam<KeyPress> { };

TEST_P(MenuKeys, OnlyTheDesktopsContextMenuKeysOpenTheMenu)
{
    const QKeyEvent event(QEvent::KeyPress, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(IsMenuKey(event), GetParam().opensMenu);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeys,
                         testing::Values(KeyPress { "menu", Qt::Key_Menu, Qt::NoModifier, true },
                                         KeyPress { "shift_f10", Qt::Key_F10, Qt::ShiftModifier, true },
                                         KeyPress { "f10_alone", Qt::Key_F10, Qt::NoModifier, false },
                                         KeyPress { "control_shift_f10", Qt::Key_F10,
                                                    Qt::ShiftModifier | Qt::ControlModifier, false }),
                         [](const testing::TestParamInfo<KeyPress>& row) { return std::string(row.param.name); });

class EyesWindowTest : public testing::Test {
protected:
    EyesWindowTest()
    {
        QCursor::setPos(300, 200);
        window = std::make_unique<EyesWindow>(SyntheticEyeImages::make());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    int ticksSoFar() const { return window->tracker().ticksSinceBlink; }

    // The move follows the pointer's position, which a motion event announces.
    void movePointerTo(QPoint global)
    {
        QCursor::setPos(global);
        const QPoint local = window->mapFromGlobal(global);
        QMouseEvent motion(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &motion);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<EyesWindow> window;
};

TEST_F(EyesWindowTest, IsAFramelessTopmostWindowWithATaskbarEntry)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Glowerkin '95"));
    EXPECT_EQ(window->size(), QSize(191, 219));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowType(), Qt::Window); // a tool window would lose the taskbar entry
    EXPECT_EQ(window->pos(), QPoint(300, 200));
}

TEST_F(EyesWindowTest, PersonalizeTogglesBetweenHeadAndPlateShapes)
{
    const QRegion head = OutlineRegion(HeadShape);
    const QRegion plate = OutlineRegion(PlateShape);
    EXPECT_FALSE(window->plateShown());
    EXPECT_EQ(window->mask(), head);

    window->runCommand(EyesCommand::Personalize);
    EXPECT_TRUE(window->plateShown());
    EXPECT_EQ(window->mask(), plate);
    EXPECT_TRUE(window->mask().contains(QPoint(95, 190)));

    window->runCommand(EyesCommand::Personalize);
    EXPECT_FALSE(window->plateShown());
    EXPECT_EQ(window->mask(), head);
    EXPECT_FALSE(window->mask().contains(QPoint(95, 190)));
}

// Compositors that draw the window whole, whatever its shape, show its pixels as painted:
// opaque inside the outline, fully transparent beyond it, the scroll only with the plate.
TEST_F(EyesWindowTest, PixelsBeyondTheOutlineAreTransparent)
{
    const auto wrongPixels = [&](const QRegion& outline) {
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                wrong += qAlpha(shown.pixel(x, y)) != (outline.contains(QPoint(x, y)) ? 255 : 0);
        return wrong;
    };
    EXPECT_EQ(wrongPixels(OutlineRegion(HeadShape)), 0);
    window->runCommand(EyesCommand::Personalize);
    EXPECT_EQ(wrongPixels(OutlineRegion(PlateShape)), 0);
    window->runCommand(EyesCommand::Personalize);
    EXPECT_EQ(wrongPixels(OutlineRegion(HeadShape)), 0);
}

TEST_F(EyesWindowTest, AboutIsAnnouncedAndExitClosesAndReleasesTheImages)
{
    QSignalSpy about(window.get(), &EyesWindow::aboutRequested);
    window->runCommand(EyesCommand::About);
    EXPECT_EQ(about.count(), 1);

    window->runCommand(EyesCommand::Exit);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->images().isLoaded());
    window->EyesTick(true); // a late tick must not fail
}

TEST_F(EyesWindowTest, OurOwnRepaintsAreNoTicksButTimerCallsAndMovesAre)
{
    window->findChild<QTimer*>()->stop(); // only the ticks this test causes
    const int before = ticksSoFar();
    window->update();
    window->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ticksSoFar(), before);

    window->EyesTick(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(ticksSoFar(), before + 1);

    // A move is a tick; the offscreen platform may add an expose, another one.
    window->move(window->pos() + QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_GE(ticksSoFar(), before + 2);
}

TEST_F(EyesWindowTest, TheTimerTicksFiveTimesASecond)
{
    const int before = ticksSoFar();
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(2000);
    const int ticks = ticksSoFar() - before;
    // Wide bounds for a loaded machine: the timer runs, and not much faster than every 200 ms.
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, clock.elapsed() / 200 + 2);
}

struct MoveEnding {
    const char* name;
    Qt::Key key;
    bool staysMoved;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const MoveEnding& value, std::ostream* out)
{
    *out << value.name;
}

class EyesWindowMove : public EyesWindowTest, public testing::WithParamInterface<MoveEnding> { };

TEST_P(EyesWindowMove, FollowsThePointerUntilEnterOrEscape)
{
    const QPoint start = window->pos();
    window->runCommand(EyesCommand::Move);
    movePointerTo(QCursor::pos() + QPoint(40, 30));
    EXPECT_EQ(window->pos(), start + QPoint(40, 30));

    QTest::keyClick(window.get(), GetParam().key);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->pos(), GetParam().staysMoved ? start + QPoint(40, 30) : start);

    // The move is over: the pointer no longer drags the window.
    const QPoint after = window->pos();
    movePointerTo(QCursor::pos() + QPoint(25, 25));
    EXPECT_EQ(window->pos(), after);
}

INSTANTIATE_TEST_SUITE_P(Endings, EyesWindowMove,
                         testing::Values(MoveEnding { "enter_keeps_the_place", Qt::Key_Return, true },
                                         MoveEnding { "escape_puts_it_back", Qt::Key_Escape, false }),
                         [](const testing::TestParamInfo<MoveEnding>& row) { return std::string(row.param.name); });

struct KeyboardMoveCase {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    Qt::Key ending;
    QPoint movedBy; // where the window ends, from where it started
};

void PrintTo(const KeyboardMoveCase& value, std::ostream* out)
{
    *out << value.name;
}

class EyesWindowKeyboardMove : public EyesWindowTest, public testing::WithParamInterface<KeyboardMoveCase> { };

// Move chosen from a menu opened from the keyboard: where no window manager moves it, the arrow
// keys move the window a step at a time (Ctrl, a pixel), the pointer does not, and Return keeps
// the place while Escape puts it back.
TEST_P(EyesWindowKeyboardMove, ArrowsMoveItUntilReturnOrEscape)
{
    const KeyboardMoveCase& row = GetParam();
    const QPoint start = window->pos();
    window->runCommand(EyesCommand::Move, MenuOpening::Keyboard);
    movePointerTo(QCursor::pos() + QPoint(40, 30));
    EXPECT_EQ(window->pos(), start) << "the pointer moved the window";

    for (const auto& [key, modifiers] : row.keys)
        QTest::keyClick(window.get(), key, modifiers);
    QTest::keyClick(window.get(), row.ending);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->pos(), start + row.movedBy);

    // The move is over: the keys no longer move the window.
    const QPoint after = window->pos();
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(window->pos(), after);
}

constexpr int Step = WindowMoveLoop::KeyStep;

INSTANTIATE_TEST_SUITE_P(
    Keys, EyesWindowKeyboardMove,
    testing::Values(KeyboardMoveCase { "arrows_then_return",
                                       { { Qt::Key_Right, Qt::NoModifier },
                                         { Qt::Key_Right, Qt::NoModifier },
                                         { Qt::Key_Down, Qt::NoModifier } },
                                       Qt::Key_Return,
                                       QPoint(2 * Step, Step) },
                    KeyboardMoveCase { "control_steps_a_pixel",
                                       { { Qt::Key_Left, Qt::ControlModifier }, { Qt::Key_Up, Qt::ControlModifier } },
                                       Qt::Key_Enter,
                                       QPoint(-1, -1) },
                    KeyboardMoveCase { "escape_puts_it_back",
                                       { { Qt::Key_Up, Qt::NoModifier }, { Qt::Key_Left, Qt::NoModifier } },
                                       Qt::Key_Escape,
                                       QPoint(0, 0) }),
    [](const testing::TestParamInfo<KeyboardMoveCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace glowerbox

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
