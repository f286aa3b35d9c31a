#include "placement.h"
#include "pngresource.h"
#include "xsession.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace aphorel {

using namespace std::chrono_literals;

// The About window and the help viewer of the real program, under a private X server without a
// window manager, driven with the pointer and keys. Set APHOREL_SCREENSHOT_DIR to keep pictures
// of the windows.

namespace {

const QString mainTitle = QStringLiteral("Kestrova Aphorel  ");
const QString aboutTitle = QStringLiteral("About Aphorel");
const QString helpTitle = QStringLiteral("Aphorel Help");
const QSize mainClientSize(385, 263);
const QSize aboutClientSize(355, 328);
// Centres of bar buttons in the main window.
const QPoint aboutButton(283 + 44, 204 + 10);
const QPoint helpButton(194 + 44, 204 + 10);
const QPoint copyButton(105 + 44, 204 + 10);

// Asks a window to close as a click on its close box would, through the window manager's
// protocol message. xdotool here has no command for it, and Xvfb runs no window manager.
bool requestClose(const QString& display, const QString& windowId)
{
    xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
    const auto internAtom = [connection](const char* name) -> xcb_atom_t {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
        std::free(reply);
        return atom;
    };
    bool sent = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = windowId.toUInt();
        message.type = internAtom("WM_PROTOCOLS");
        message.data.data32[0] = internAtom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Checked, so the server has taken the event before the connection goes.
        const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                                                reinterpret_cast<const char*>(&message));
        xcb_generic_error_t* error = xcb_request_check(connection, cookie);
        sent = error == nullptr;
        std::free(error);
    }
    xcb_disconnect(connection);
    return sent;
}

class AboutWindowTest : public testing::Test {
protected:
    // Starts the program (from another folder when given) and answers its main window's place.
    QRect startAphorel(const QString& program = QStringLiteral(APHOREL_PATH))
    {
        m_session.start(program);
        const QString window = m_session.waitForWindow(mainTitle, 30s);
        QRect geometry;
        if (!window.isEmpty())
            waitUntil([&] { return (geometry = m_session.geometry(window)).size() == mainClientSize; }, 10s);
        return geometry;
    }
    void clickAt(QPoint point)
    {
        m_session.movePointerLikeMouse(point.x(), point.y());
        m_session.click(1);
    }
    // Opens the About window from the bar and answers its id and place.
    QString openAbout(QRect& geometry)
    {
        const QRect main = startAphorel();
        if (main.isEmpty())
            return {};
        clickAt(main.topLeft() + aboutButton);
        const QString about = m_session.waitForWindow(aboutTitle, 30s);
        if (!about.isEmpty())
            waitUntil([&] { return (geometry = m_session.geometry(about)).size() == aboutClientSize; }, 10s);
        return about;
    }
    bool staysOpen(const QString& title)
    {
        std::this_thread::sleep_for(1s);
        return !m_session.findWindows(title).isEmpty();
    }
    void keep(const QImage& screen, const QRect& area, const QString& name)
    {
        const QString folder = qEnvironmentVariable("APHOREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            screen.copy(area.adjusted(-8, -8, 8, 8)).save(QDir(folder).filePath(name));
    }
    QColor colourAt(const QImage& screen, QPoint point) { return QColor(screen.pixel(point)); }
    // How many pixels of the area pass the test.
    template <typename Test>
    static int countWhere(const QImage& screen, const QRect& area, Test test)
    {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += test(QColor(screen.pixel(x, y))) ? 1 : 0;
        return found;
    }
    static int count(const QImage& screen, const QRect& area, QColor colour)
    {
        return countWhere(screen, area, [&](QColor pixel) { return pixel == colour; });
    }

    XSession m_session;
};

} // namespace

TEST_F(AboutWindowTest, OpensCentredWithItsDesignedFace)
{
    QRect geometry;
    const QString about = openAbout(geometry);
    ASSERT_FALSE(about.isEmpty()) << "no window titled \"About Aphorel\"";

    // No window manager: the outer size is the client area.
    const QPoint place = centredPosition(QSize(1024, 768) * TwipsPerPixel, aboutClientSize * TwipsPerPixel);
    EXPECT_EQ(geometry, QRect(QPoint(twipsToPixels(place.x()), twipsToPixels(place.y())), aboutClientSize));

    // Mapped comes before drawn: read the face once the background shows.
    const QPoint origin = geometry.topLeft();
    const QColor grey(0xC0, 0xC0, 0xC0);
    QImage screen;
    EXPECT_TRUE(waitUntil(
        [&] {
            screen = m_session.screenshot();
            return !screen.isNull() && colourAt(screen, origin + QPoint(4, 4)) == grey;
        },
        10s))
        << "window background";
    ASSERT_FALSE(screen.isNull());
    keep(screen, geometry, QStringLiteral("about.png"));
    // The etched rule: dark over light, one pixel apart.
    EXPECT_EQ(colourAt(screen, origin + QPoint(100, 52)), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(colourAt(screen, origin + QPoint(100, 53)), QColor(0xE0, 0xE0, 0xE0));
    // The etched box's left edges.
    EXPECT_EQ(colourAt(screen, origin + QPoint(12, 190)), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(colourAt(screen, origin + QPoint(13, 190)), QColor(0xE0, 0xE0, 0xE0));
    // The chiselled title has white highlight and dark shadow around grey letters.
    const QRect title(origin + QPoint(101, 6), QSize(150, 38));
    EXPECT_GT(count(screen, title, Qt::white), 20);
    EXPECT_GT(count(screen, title, QColor(0x80, 0x80, 0x80)), 20);
    // The banner's blue letters, and the e-mail link's blue text.
    const auto isBlue = [](QColor c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    EXPECT_GT(countWhere(screen, QRect(origin + QPoint(56, 64), QSize(242, 27)), isBlue), 200);
    EXPECT_GT(count(screen, QRect(origin + QPoint(144, 264), QSize(100, 14)), QColor(0, 0, 0xFF)), 20);
    // The icon is drawn where it belongs.
    EXPECT_LT(count(screen, QRect(origin + QPoint(62, 10), QSize(32, 32)), grey), 32 * 32 / 2);
}

class ScaledAboutWindowTest : public AboutWindowTest, public testing::WithParamInterface<double> { };

// On a screen scaled by 1.5 or 2 the banner keeps its five colours and hard edges: smoothing
// would mix its blue letters and the grey into colours of their own.
TEST_P(ScaledAboutWindowTest, BannerKeepsItsColours)
{
    const double factor = GetParam();
    QProcessEnvironment scaled;
    scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(factor));
    m_session.start(QStringLiteral(APHOREL_PATH), {}, {}, scaled);
    const QString main = m_session.waitForWindow(mainTitle, 30s);
    ASSERT_FALSE(main.isEmpty());
    QRect mainPlace;
    ASSERT_TRUE(
        waitUntil([&] { return (mainPlace = m_session.geometry(main)).size() == mainClientSize * factor; }, 10s));
    clickAt(mainPlace.topLeft() + aboutButton * factor);
    const QString about = m_session.waitForWindow(aboutTitle, 30s);
    ASSERT_FALSE(about.isEmpty()) << "no window titled \"About Aphorel\"";
    QRect geometry;
    ASSERT_TRUE(
        waitUntil([&] { return (geometry = m_session.geometry(about)).size() == aboutClientSize * factor; }, 10s));

    const QImage banner = readPngResource(QStringLiteral(":/quote/banner.png"));
    ASSERT_FALSE(banner.isNull());
    QSet<QRgb> drawn;
    for (int y = 0; y < banner.height(); ++y)
        for (int x = 0; x < banner.width(); ++x)
            drawn.insert(banner.pixel(x, y) | 0xff000000u);
    // Whole screen pixels that lie wholly on the banner's 242 x 27.
    const QRect place(geometry.topLeft() + QPoint(56, 64) * factor,
                      QSize(static_cast<int>(242 * factor), static_cast<int>(27 * factor)));
    QSet<QRgb> shown;
    waitUntil(
        [&] {
            const QImage screen = m_session.screenshot().convertToFormat(QImage::Format_RGB32);
            shown.clear();
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x)
                    shown.insert(screen.pixel(x, y));
            return shown == drawn;
        },
        10s);
    keep(m_session.screenshot(), geometry, QStringLiteral("about-scaled-%1.png").arg(factor));
    EXPECT_EQ(shown.size(), drawn.size());
    EXPECT_EQ(shown, drawn);
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaledAboutWindowTest, testing::Values(1.5, 2.0),
                         [](const testing::TestParamInfo<double>& row) {
                             return row.param == 2.0 ? std::string("twice") : std::string("one_and_a_half");
                         });

TEST_F(AboutWindowTest, EscapeLeavesItOpenAndEnterClosesIt)
{
    QRect geometry;
    const QString about = openAbout(geometry);
    ASSERT_FALSE(about.isEmpty());
    m_session.key(QStringLiteral("Escape"));
    EXPECT_TRUE(staysOpen(aboutTitle)) << "Escape closed the window";
    m_session.key(QStringLiteral("Return"));
    EXPECT_TRUE(m_session.waitForNoWindow(aboutTitle, 20s)) << "Enter did not press OK";
    EXPECT_TRUE(m_session.findWindows(QStringLiteral("Easter Egg")).isEmpty());
}

TEST_F(AboutWindowTest, IconThenHotSpotThenOkShowsTheEasterEggBeforeClosing)
{
    QRect geometry;
    const QString about = openAbout(geometry);
    ASSERT_FALSE(about.isEmpty());
    const QPoint origin = geometry.topLeft();
    clickAt(origin + QPoint(62 + 16, 10 + 16));
    std::this_thread::sleep_for(600ms); // two separate clicks, not a double click
    clickAt(origin + QPoint(160 + 12, 72 + 8));
    std::this_thread::sleep_for(600ms);
    clickAt(origin + QPoint(140 + 37, 300 + 11));

    const QString egg = m_session.waitForWindow(QStringLiteral("Easter Egg"), 20s);
    ASSERT_FALSE(egg.isEmpty()) << "no \"Easter Egg\" box";
    EXPECT_TRUE(staysOpen(aboutTitle)) << "the About window closed before the box";
    const QRect eggPlace = m_session.geometry(egg);
    keep(m_session.screenshot(), eggPlace, QStringLiteral("easter-egg.png"));
    m_session.key(QStringLiteral("Return"));
    EXPECT_TRUE(m_session.waitForNoWindow(QStringLiteral("Easter Egg"), 20s));
    EXPECT_TRUE(m_session.waitForNoWindow(aboutTitle, 20s)) << "the About window stayed after the box";
}

TEST_F(AboutWindowTest, TheCloseBoxClosesItWithoutTheEasterEgg)
{
    QRect geometry;
    const QString about = openAbout(geometry);
    ASSERT_FALSE(about.isEmpty());
    const QPoint origin = geometry.topLeft();
    clickAt(origin + QPoint(62 + 16, 10 + 16));
    std::this_thread::sleep_for(600ms);
    clickAt(origin + QPoint(160 + 12, 72 + 8));
    std::this_thread::sleep_for(600ms);

    ASSERT_TRUE(requestClose(m_session.display(), about));
    EXPECT_TRUE(m_session.waitForNoWindow(aboutTitle, 20s)) << "the close box did not close it";
    EXPECT_FALSE(staysOpen(QStringLiteral("Easter Egg")));
    EXPECT_FALSE(m_session.findWindows(mainTitle).isEmpty());
}

TEST_F(AboutWindowTest, HelpOpensBesideAWindowThatStillTakesInput)
{
    const QRect main = startAphorel();
    ASSERT_FALSE(main.isEmpty());
    clickAt(main.topLeft() + helpButton);
    const QString help = m_session.waitForWindow(helpTitle, 30s);
    ASSERT_FALSE(help.isEmpty()) << "no window titled \"Aphorel Help\"";
    QRect helpPlace;
    waitUntil([&] { return !(helpPlace = m_session.geometry(help)).isEmpty(); }, 10s);
    std::this_thread::sleep_for(500ms);
    const QImage screen = m_session.screenshot();
    keep(screen, helpPlace, QStringLiteral("help.png"));
    // Text on the page: dark pixels in its upper part.
    EXPECT_GT(count(screen, QRect(helpPlace.topLeft() + QPoint(10, 40), QSize(200, 60)), QColor(0, 0, 0)), 30);

    // The viewer is not modal: the bar's Copy still works. This screen has no room beside the
    // main window, so the viewer lies over it; without a window manager to raise the main
    // window on a click, it is moved aside by hand.
    m_session.tool(QStringLiteral("xdotool"),
                   { QStringLiteral("windowmove"), help, QString::number(main.right() + 10), QStringLiteral("0") });
    ASSERT_TRUE(waitUntil([&] { return m_session.geometry(help).left() > main.right(); }, 10s));
    clickAt(main.topLeft() + copyButton);
    EXPECT_TRUE(waitUntil([&] { return m_session.clipboardText().endsWith(QStringLiteral("Kestrova Aphorel")); }, 20s))
        << m_session.clipboardText().toStdString();
}

TEST_F(AboutWindowTest, AMissingHelpFileIsReportedAndTheProgramGoesOn)
{
    // A copy of the program in a folder of its own, without the help file beside it.
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("aphorel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(APHOREL_PATH), program));
    if (QFile::exists(QStringLiteral(APHOREL_INSTALLED_HELP)))
        GTEST_SKIP() << "an installed help file would be found instead";
    const QRect main = startAphorel(program);
    ASSERT_FALSE(main.isEmpty());

    clickAt(main.topLeft() + helpButton);
    const QString box = m_session.waitForWindow(QStringLiteral("Help"), 30s);
    ASSERT_FALSE(box.isEmpty()) << "no box about the missing help file";
    keep(m_session.screenshot(), m_session.geometry(box), QStringLiteral("help-missing.png"));
    EXPECT_TRUE(m_session.findWindows(helpTitle).isEmpty());
    m_session.key(QStringLiteral("Return"));
    EXPECT_TRUE(m_session.waitForNoWindow(QStringLiteral("Help"), 20s));

    clickAt(main.topLeft() + copyButton);
    EXPECT_TRUE(waitUntil([&] { return m_session.clipboardText().endsWith(QStringLiteral("Kestrova Aphorel")); }, 20s))
        << "the main window no longer takes input";
}

} // namespace aphorel
