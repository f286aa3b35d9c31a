/*
 * Each fixture owns its own X session and screen reader; SetUp starts the eyes at 300,200 with the
 * reader's program environment and waits until "glowerbox" shows on the bus, failing early
 * otherwise. Tests then open the menu with openMenuWith, which activates the eyes' window, clears
 * the menus seen so far, sends the keys and returns the next menu shown. From there they check the
 * menu's place and items, press items through their "Press" action, and watch the window's shape,
 * the About dialog's tabs or the exit code. The GTK-theme test makes its own session and reader,
 * since it changes the environment before the eyes start.
 */
#include "outlineregion.h"
#include "outlines.h"
#include "runningeyes.h"
#include "screenreader.h"
#include "xsession.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// The eyes' menu as a screen-reader user reaches it: opened from the keyboard with the monster
// active, read over the accessibility bus, its items chosen through their actions.

namespace glowerbox {

using namespace std::chrono_literals;

namespace {

// The action every menu item must offer; doAction with it chooses an item the way a screen
// reader's user does.
const QString press = QStringLiteral("Press");
// Without the ampersand: the bus gives item names without the mnemonic marker, as the expected
// item list below shows.
const QString personalize = QStringLiteral("Personalize Me !");

class GlowerboxScreenReader : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.isRunning());
        ASSERT_TRUE(m_reader.error().isEmpty()) << m_reader.error().toStdString();
        m_eyes = startEyes(m_session, { 300, 200 }, ScreenReader::programEnvironment());
        ASSERT_FALSE(m_eyes.window.isEmpty());
        // Up to 30 s; a null Accessible here means the eyes never showed on the bus.
        m_application = m_reader.waitForApplication(QStringLiteral("glowerbox"), 30s);
        ASSERT_FALSE(m_application.isNull()) << "the eyes are not on the accessibility bus";
    }

    // Makes the monster the active window and presses the keys; answers the menu that comes up.
    Accessible openMenuWith(const QString& keys)
    {
        m_session.activate(m_eyes.window);
        EXPECT_TRUE(waitUntil([&] { return m_session.activeWindow() == m_eyes.window; }, 10s));
        // Without this, waitForShownMenu could answer a menu shown earlier, as the Personalize
        // test's first opening would be when it opens the menu a second time.
        m_reader.forgetShownMenus();
        m_session.key(keys);
        return m_reader.waitForShownMenu(10s);
    }

    bool shapeBecomes(const QRegion& region) const
    {
        return waitUntil(
            [&] {
                const std::vector<QRect> shape = m_session.shapeRectangles(m_eyes.window);
                // Passes only when the server reports exactly one rectangle equal to the region's
                // bounding rectangle; a shape of several rectangles never matches.
                return shape.size() == 1 && shape.front() == region.boundingRect();
            },
            10s);
    }

    XSession m_session;
    ScreenReader m_reader;
    RunningEyes m_eyes;
    Accessible m_application;
};

struct MenuKey {
    const char* name;
    const char* keys; // as xdotool names them
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const MenuKey& value, std::ostream* out)
{
    *out << value.name;
}

class GlowerboxMenuKey : public GlowerboxScreenReader, public testing::WithParamInterface<MenuKey> { };

} // namespace

TEST_P(GlowerboxMenuKey, OpensTheMenuOnTheMonster)
{
    const Accessible menu = openMenuWith(QString::fromLatin1(GetParam().keys));
    ASSERT_FALSE(menu.isNull()) << "no menu came up";
    const QRect place = menu.extents();
    // Only the top-left corner is checked: the rest of the menu may reach beyond the monster.
    EXPECT_TRUE(m_eyes.geometry.contains(place.topLeft()))
        << "menu at " << place.x() << "," << place.y() << ", the monster at " << m_eyes.geometry.x() << ","
        << m_eyes.geometry.y();

    QStringList items;
    for (const Accessible& item : menu.findAll(withRole(ATSPI_ROLE_MENU_ITEM))) {
        items << item.name();
        EXPECT_TRUE(item.actionNames().contains(press)) << item.describe().toStdString();
    }
    EXPECT_EQ(
        items,
        (QStringList { QStringLiteral("About ..."), QStringLiteral("Move"), personalize, QStringLiteral("Exit") }));

    m_session.key(QStringLiteral("Escape"));
    // Escape must only close the menu; the next line checks the program keeps running.
    EXPECT_TRUE(waitForMenuClosed(m_session, m_eyes));
    EXPECT_EQ(m_eyes.process->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Keys, GlowerboxMenuKey,
                         testing::Values(MenuKey { "MenuKey", "Menu" }, MenuKey { "ShiftF10", "shift+F10" }),
                         [](const testing::TestParamInfo<MenuKey>& row) { return std::string(row.param.name); });

// Where Qt takes GTK's platform theme (GNOME desktops), GTK's own bridge stays out of the
// eyes: the bus lists one "glowerbox", the one with the window.
TEST(GlowerboxWithGtkTheme, IsOneApplicationOnTheBus)
{
    XSession session;
    ScreenReader reader;
    ASSERT_TRUE(session.isRunning());
    ASSERT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
    // As users have it; the test's own session needs it no more.
    qunsetenv("NO_AT_BRIDGE");
    QProcessEnvironment environment = ScreenReader::programEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
    const RunningEyes eyes = startEyes(session, { 300, 200 }, environment);
    ASSERT_FALSE(eyes.window.isEmpty());
    ASSERT_FALSE(reader.waitForApplication(QStringLiteral("glowerbox"), 30s).isNull());
    QFile maps(QStringLiteral("/proc/%1/maps").arg(eyes.process->processId()));
    // Proves GTK 3 was loaded into the eyes' process; without it the single count below would
    // prove nothing.
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgtk-3.so"))
        << "GTK's theme did not load: nothing to keep out";
    const auto applications = [] {
        int count = 0;
        for (const Accessible& application : Accessible::adopt(atspi_get_desktop(0)).children())
            count += application.name() == QStringLiteral("glowerbox") ? 1 : 0;
        return count;
    };
    // waitUntil returns false if more than one "glowerbox" never appears within 2 s, which is the
    // passing case.
    EXPECT_FALSE(reader.waitUntil([&] { return applications() > 1; }, 2s)) << applications() << " on the bus";
}

TEST_F(GlowerboxScreenReader, PersonalizePressedShowsThePlateAndReadsAsChecked)
{
    Accessible menu = openMenuWith(QStringLiteral("Menu"));
    ASSERT_FALSE(menu.isNull()) << "no menu came up";
    Accessible item = menu.find(named(personalize));
    // At start the plate is hidden, so the item reads unchecked.
    EXPECT_FALSE(item.has(ATSPI_STATE_CHECKED));
    ASSERT_TRUE(item.doAction(press));
    EXPECT_TRUE(waitForMenuClosed(m_session, m_eyes));
    // The shape must turn to the plate's before the menu is opened again, so the checked state
    // read next reflects the press.
    EXPECT_TRUE(shapeBecomes(OutlineRegion(PlateShape)));

    menu = openMenuWith(QStringLiteral("Menu"));
    ASSERT_FALSE(menu.isNull()) << "no menu came up the second time";
    item = menu.find(named(personalize));
    EXPECT_TRUE(item.has(ATSPI_STATE_CHECKED)) << "the name plate shows, the item does not read as checked";
}

TEST_F(GlowerboxScreenReader, AboutPressedOpensTheInformationSheet)
{
    const Accessible menu = openMenuWith(QStringLiteral("shift+F10"));
    ASSERT_FALSE(menu.isNull()) << "no menu came up";
    ASSERT_TRUE(menu.find(named(QStringLiteral("About ..."))).doAction(press));

    Accessible sheet;
    // The About dialog is found in the eyes' own tree by dialog role and the eyes' title, for up
    // to 20 s.
    ASSERT_TRUE(m_reader.waitUntil(
        [&] {
            sheet = m_application.find(withRoleAndName(ATSPI_ROLE_DIALOG, EyesTitle));
            return !sheet.isNull();
        },
        20s));
    QStringList tabs;
    for (const Accessible& tab : sheet.findAll(withRole(ATSPI_ROLE_PAGE_TAB)))
        tabs << tab.name();
    EXPECT_EQ(tabs,
              (QStringList { QStringLiteral(" About this program "), QStringLiteral(" Distribution "),
                             QStringLiteral(" Personalize Me !! "), QStringLiteral(" Tumbrix ") }));
}

TEST_F(GlowerboxScreenReader, ExitPressedEndsTheProgram)
{
    const Accessible menu = openMenuWith(QStringLiteral("Menu"));
    ASSERT_FALSE(menu.isNull()) << "no menu came up";
    ASSERT_TRUE(menu.find(named(QStringLiteral("Exit"))).doAction(press));
    // Exit must end the process by itself with code 0 within 15 s.
    EXPECT_EQ(m_session.waitForExit(m_eyes.process, 15s), 0);
}

} // namespace glowerbox
