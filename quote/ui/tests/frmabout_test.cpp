/*
 * Tests the About window frmAbout against FakeServices and a bare main window carrying a drawn
 * icon. Layout, font, text and link tests build a window directly and call Load. The Easter egg
 * tests go through runModal, which lets ShowModal run its own modal loop and plays Actions on the
 * window from a zero-delay timer, with a 10-second deadline that rejects a window left open. Boxes
 * are counted from the fake message boxes and opened addresses from the fake desktop opener; rows
 * that open links get fresh FakeServices so each starts with empty records.
 */
#include "frmabout.h"

#include "fakeservices.h"
#include "placement.h"
#include "quotebuildsettings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace aphorel {

namespace {

enum class Action { Icon, HotSpot, Ok, Enter, CloseBox, Escape };

// Dark cyan with a yellow centre square, so a pixel comparison can tell this icon apart from any
// stock icon.
QIcon testIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::darkCyan);
    QPainter painter(&picture);
    painter.fillRect(8, 8, 16, 16, Qt::yellow);
    return QIcon(picture);
}

class frmAboutTest : public testing::Test {
protected:
    // The icon is set before any frmAbout exists, because TakesTheMainWindowsIcon expects the
    // About window to take it from its parent.
    frmAboutTest() { m_mainWindow.setWindowIcon(testIcon()); }

    // Load runs after construction. LinksAreShownAtLoadAndStyledAsLinks relies on the links
    // staying hidden until it does.
    std::unique_ptr<frmAbout> loaded()
    {
        auto about = std::make_unique<frmAbout>(m_fakes.services(), &m_mainWindow);
        about->Load();
        return about;
    }

    // Left button, no modifiers, at the widget's centre.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    static void perform(frmAbout& about, Action action)
    {
        switch (action) {
        case Action::Icon:
            click(about.Image1());
            break;
        case Action::HotSpot:
            click(about.Image3());
            break;
        case Action::Ok:
            click(about.cmdButton(0));
            break;
        case Action::Enter:
            // Keys go to the focused widget, falling back to the window when nothing has focus, so
            // the key still reaches the dialog.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key_Return);
            break;
        case Action::CloseBox:
            // close() stands in for the title-bar close box; it is not the OK path.
            about.close();
            break;
        case Action::Escape:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key_Escape);
            break;
        }
    }

    // Opens the window as the About command does and plays the actions inside its modal loop.
    // Answers whether the window closed; a window still open after the deadline is closed
    // by force so that the test ends.
    bool runModal(const std::vector<Action>& actions, std::function<void(frmAbout&)> inspect = {})
    {
        bool played = false;
        // ShowModal blocks, so this zero-delay timer fires inside its modal loop. If the active
        // modal widget is not an frmAbout, nothing is played and played stays false.
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
            if (!about)
                return;
            if (inspect)
                inspect(*about);
            for (Action action : actions)
                perform(*about, action);
            played = true;
        });
        bool forced = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        // Rejecting the dialog makes ShowModal return, so a window the actions failed to close
        // cannot hang the test.
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            if (auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget())) {
                forced = true;
                about->done(QDialog::Rejected);
            }
        });
        deadline.start(10000);
        frmAbout::ShowModal(m_fakes.services(), &m_mainWindow);
        // True only when every action ran and the window closed without the deadline. Example:
        // Escape alone leaves it open, the deadline rejects it at 10 s, and the answer is false.
        return played && !forced;
    }

    // Counts over every box the shared fakes have recorded, so callers compare counts before and
    // after a run.
    int easterEggBoxes() const
    {
        int count = 0;
        for (const RecordingMessageBoxes::Box& box : m_fakes.messageBoxes.boxes())
            count += box.title == QStringLiteral("Easter Egg") ? 1 : 0;
        return count;
    }

    FakeServices m_fakes;
    QWidget m_mainWindow;
};

} // namespace

struct FlagOrderCase {
    const char* name;
    std::vector<Action> actions;
    bool showsBox;
};

TEST_F(frmAboutTest, EasterEggFollowsTheOrderOfIconAndHotSpot)
{
    // The box shows only when the icon was clicked before the hot spot and the window then closes
    // with OK or Enter. "hot spot, icon, OK" shows nothing, yet one more hot spot click after the
    // icon does; the close box never shows it.
    const FlagOrderCase cases[] = {
        { "icon, hot spot, OK", { Action::Icon, Action::HotSpot, Action::Ok }, true },
        { "icon, hot spot, Enter", { Action::Icon, Action::HotSpot, Action::Enter }, true },
        { "icon twice, hot spot, OK", { Action::Icon, Action::Icon, Action::HotSpot, Action::Ok }, true },
        { "hot spot, icon, hot spot again, OK", { Action::HotSpot, Action::Icon, Action::HotSpot, Action::Ok }, true },
        { "hot spot, icon, OK", { Action::HotSpot, Action::Icon, Action::Ok }, false },
        { "icon only, OK", { Action::Icon, Action::Ok }, false },
        { "OK alone", { Action::Ok }, false },
        { "icon, hot spot, close box", { Action::Icon, Action::HotSpot, Action::CloseBox }, false },
    };
    for (const FlagOrderCase& row : cases) {
        SCOPED_TRACE(row.name);
        // m_fakes lives through all rows, so each row's box is measured as a difference.
        const int before = easterEggBoxes();
        EXPECT_TRUE(runModal(row.actions)) << "the window did not close";
        EXPECT_EQ(easterEggBoxes() - before, row.showsBox ? 1 : 0);
    }
}

TEST_F(frmAboutTest, EasterEggBoxIsAnInformationBoxWithTheExactText)
{
    ASSERT_TRUE(runModal({ Action::Icon, Action::HotSpot, Action::Ok }));
    ASSERT_EQ(m_fakes.messageBoxes.boxes().size(), 1);
    const RecordingMessageBoxes::Box& box = m_fakes.messageBoxes.boxes().front();
    EXPECT_EQ(box.style, MessageBoxStyle::Information);
    EXPECT_EQ(box.title, QStringLiteral("Easter Egg"));
    // Quotation, then LF CR LF CR as separate characters, then a run of spaces, a dash and the
    // author.
    const QString expected = QString::fromUtf8(BuildSettings::HiddenQuotation) + QChar(10) + QChar(13) + QChar(10)
        + QChar(13) + QStringLiteral("               -") + QString::fromUtf8(BuildSettings::HiddenQuotationAuthor);
    EXPECT_EQ(box.text, expected);
}

TEST_F(frmAboutTest, ReopeningStartsWithBothFlagsFalse)
{
    // The first run sets both flags; the second ShowModal below has to start again from false.
    ASSERT_TRUE(runModal({ Action::Icon, Action::HotSpot, Action::Ok }));
    ASSERT_EQ(easterEggBoxes(), 1);
    bool flagsAtOpen = true;
    ASSERT_TRUE(runModal({ Action::Ok },
                         [&](frmAbout& about) { flagsAtOpen = about.IconClicked() || about.HotSpotClicked(); }));
    EXPECT_FALSE(flagsAtOpen);
    EXPECT_EQ(easterEggBoxes(), 1) << "OK alone on a reopened window showed the box";
}

TEST_F(frmAboutTest, EscapeDoesNotCloseTheWindow)
{
    bool openAfterEscape = false;
    // Clicking OK from the delayed check is what closes the window; without it the deadline would
    // force the close and runModal would answer false.
    ASSERT_TRUE(runModal({ Action::Escape }, [&](frmAbout& about) {
        // Escape is played first; the check and OK follow once its events have run.
        QTimer::singleShot(300, &about, [&openAfterEscape, &about] {
            openAfterEscape = about.isVisible();
            about.cmdButton(0)->click();
        });
    }));
    EXPECT_TRUE(openAfterEscape);
}

TEST_F(frmAboutTest, OkIsTheFocusedDefaultButton)
{
    bool isDefault = false;
    QWidget* focused = nullptr;
    QPushButton* ok = nullptr;
    // No actions: the inspect function reads the button and then closes the window itself.
    ASSERT_TRUE(runModal({}, [&](frmAbout& about) {
        ok = about.cmdButton(0);
        isDefault = ok->isDefault();
        // Whether focus arrived in time is what the check below reads.
        static_cast<void>(QTest::qWaitFor([&] { return about.focusWidget() == ok; }, 5000));
        focused = about.focusWidget();
        ok->click();
    }));
    EXPECT_TRUE(isDefault);
    EXPECT_EQ(focused, ok);
}

TEST_F(frmAboutTest, CaptionVersionLineAndOkPlaceAreAsDesigned)
{
    const auto about = loaded();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Aphorel"));
    EXPECT_EQ(about->Label1(4)->text(), QStringLiteral("Aphorel 1.1 for Windows"));
    EXPECT_EQ(about->size(), QSize(355, 328));
    // Equal minimum and maximum sizes mean a fixed-size window.
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "the window can be resized";
    EXPECT_EQ(about->cmdButton(0)->x(), 140);
    // 140 pixels making 2100 twips requires TwipsPerPixel to be 15.
    EXPECT_EQ(about->cmdButton(0)->x() * TwipsPerPixel, 2100);
    EXPECT_EQ(about->cmdButton(0)->text(), QStringLiteral("OK"));
}

struct ElementPlace {
    const char* name;
    std::function<QWidget*(const frmAbout&)> element;
    QRect place;
};

TEST_F(frmAboutTest, FixedElementsSitAtTheirDesignedPlaces)
{
    const auto about = loaded();
    // Each rect gives x, y, width and height in window pixels.
    const ElementPlace places[] = {
        { "icon", [](const frmAbout& a) { return a.Image1(); }, { 62, 10, 32, 32 } },
        { "banner", [](const frmAbout& a) { return a.Image2(); }, { 56, 64, 242, 27 } },
        { "hot spot", [](const frmAbout& a) { return a.Image3(); }, { 160, 72, 25, 17 } },
        { "OK", [](const frmAbout& a) { return a.cmdButton(0); }, { 140, 300, 75, 22 } },
    };
    for (const ElementPlace& row : places) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.element(*about)->geometry(), row.place);
    }
    // A banner with no picture would report an empty pixmap size.
    EXPECT_EQ(about->Image2()->pixmap().size(), QSize(242, 27)) << "the banner picture is missing";
}

TEST_F(frmAboutTest, TitleIsChiselledFromThreeCopiesOnePixelApart)
{
    const auto about = loaded();
    QLabel* shadow = about->Label1(0);
    QLabel* face = about->Label1(1);
    QLabel* highlight = about->Label1(2);
    for (QLabel* copy : { shadow, face, highlight }) {
        EXPECT_EQ(copy->text(), QStringLiteral("Aphorel"));
        EXPECT_EQ(copy->font().family(), QStringLiteral("Times New Roman"));
        EXPECT_TRUE(copy->font().bold());
        EXPECT_EQ(copy->font().pointSizeF(), 24.0);
    }
    EXPECT_EQ(face->pos(), QPoint(102, 7));
    // The face is at (102, 7), so the shadow is at (101, 6) and the highlight at (103, 8).
    EXPECT_EQ(face->pos() - shadow->pos(), QPoint(1, 1));
    EXPECT_EQ(highlight->pos() - face->pos(), QPoint(1, 1));
    EXPECT_EQ(shadow->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(face->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(highlight->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF));
    // The face lies on top; the hot spot lies on top of the banner.
    const QPoint inTitle = face->geometry().center();
    // childAt returns the topmost widget at a point, so the face must be stacked above its two
    // copies.
    EXPECT_EQ(about->childAt(inTitle), face);
    EXPECT_EQ(about->childAt(about->Image3()->geometry().center()), about->Image3());
}

TEST_F(frmAboutTest, TextsShowTheBuildSettingsInsideTheWindow)
{
    const auto about = loaded();
    struct TextCase {
        const char* name;
        QWidget* widget;
        QString text;
    };
    const TextCase cases[] = {
        { "copyright line", about->Label1(3), QString::fromUtf8(BuildSettings::CopyrightLine1) },
        { "second copyright line", about->Label1(5), QString::fromUtf8(BuildSettings::CopyrightLine2) },
        { "product line", about->lblProduct(), QStringLiteral("Aphorel") },
        { "maker", about->Label1(12), QStringLiteral("Kestrova") },
        { "Internet label", about->Label1(10), QStringLiteral("Internet:") },
        { "e-mail link", about->email(), QString::fromUtf8(BuildSettings::ContactEmail) },
        { "web link", about->url(), QString::fromUtf8(BuildSettings::WebAddress) },
    };
    // The client area starts at the origin; each text must lie wholly inside it.
    const QRect client(QPoint(0, 0), frmAbout::ClientSize);
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.name);
        const auto* label = qobject_cast<const QLabel*>(row.widget);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), row.text);
        EXPECT_TRUE(client.contains(label->geometry())) << "cut off at the window's edge";
        // A label narrower than its text's advance would clip the end of the text.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << "narrower than its text";
    }
    // Centred lines stay centred across the window whatever the length of their text.
    for (QWidget* centred : { static_cast<QWidget*>(about->Label1(4)), static_cast<QWidget*>(about->Label1(3)),
                              static_cast<QWidget*>(about->lblProduct()) })
        EXPECT_NEAR(centred->geometry().center().x(), 177, 2) << centred->objectName().toStdString();

    QLineEdit* address = about->Text2();
    EXPECT_EQ(address->text(), QString::fromUtf8(BuildSettings::PostalAddress));
    EXPECT_TRUE(address->isReadOnly());
    EXPECT_FALSE(address->hasFrame());
    // Together with no frame, read-only and the grey base, the address reads like a label while it
    // can still take focus.
    EXPECT_EQ(address->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(client.contains(address->geometry()));
    EXPECT_GE(address->width(), address->fontMetrics().horizontalAdvance(address->text()));
}

TEST_F(frmAboutTest, TakesTheMainWindowsIcon)
{
    const auto about = loaded();
    // Both sides are converted to one format so the comparison is pixel by pixel, not format
    // against format.
    const QImage expected = testIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(about->Image1()->pixmap().toImage().convertToFormat(expected.format()), expected);
    EXPECT_EQ(about->windowIcon().pixmap(32, 32).toImage().convertToFormat(expected.format()), expected);
}

TEST_F(frmAboutTest, LinksAreShownAtLoadAndStyledAsLinks)
{
    frmAbout about(m_fakes.services(), &m_mainWindow);
    about.show();
    // The window is already shown here, so only Load can be what shows the links.
    EXPECT_FALSE(about.email()->isVisible()) << "shown before the load";
    about.Load();
    for (QLabel* link : { about.email(), about.url() }) {
        SCOPED_TRACE(link->objectName().toStdString());
        EXPECT_TRUE(link->isVisible());
        EXPECT_EQ(link->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(link->font().pointSizeF(), 8.25);
        EXPECT_TRUE(link->font().bold());
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(frmAboutTest, ShowLinksShowsEachLinkOnItsOwn)
{
    QWidget window;
    auto* email = new QWidget(&window);
    email->setObjectName(QStringLiteral("email"));
    email->hide();
    window.show();
    // ShowLinks finds children by object name; a missing "url" must not stop "email" from showing.
    frmAbout::ShowLinks(window); // no "url" here: the e-mail link still shows
    EXPECT_TRUE(email->isVisible());
}

TEST_F(frmAboutTest, LinksHandTheirAddressesToTheDesktop)
{
    struct LinkCase {
        const char* name;
        std::function<QLabel*(const frmAbout&)> link;
        QUrl url;
    };
    const LinkCase cases[] = {
        { "e-mail", [](const frmAbout& a) { return a.email(); },
          QUrl(QStringLiteral("mailto:") + QString::fromUtf8(BuildSettings::ContactEmail)) },
        { "web", [](const frmAbout& a) { return a.url(); }, QUrl(QString::fromUtf8(BuildSettings::WebAddress)) },
    };
    for (const LinkCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Fresh fakes per row mean opened() holds only this row's address.
        FakeServices fakes;
        frmAbout about(fakes.services(), &m_mainWindow);
        about.Load();
        about.show();
        click(row.link(about));
        ASSERT_EQ(fakes.desktopOpener.opened().size(), 1);
        EXPECT_EQ(fakes.desktopOpener.opened().front(), row.url);
        EXPECT_TRUE(about.isVisible()) << "a link click closed the window";
        EXPECT_TRUE(fakes.messageBoxes.boxes().isEmpty());
    }
}

// The addresses are in the Tab order after the postal address, and open from the keyboard as
// links do; the key opens the address rather than pressing OK, which would close the window.
TEST_F(frmAboutTest, TabReachesEachAddressAndItsKeysOpenIt)
{
    struct KeyCase {
        const char* name;
        int tabs; // from OK
        Qt::Key key;
        QUrl url;
    };
    const QUrl mail(QStringLiteral("mailto:") + QString::fromUtf8(BuildSettings::ContactEmail));
    const QUrl web(QString::fromUtf8(BuildSettings::WebAddress));
    // Counting Tabs from OK, the first reaches the postal address, the second the e-mail link and
    // the third the web link.
    const KeyCase cases[] = {
        { "e-mail, Return", 2, Qt::Key_Return, mail },
        { "e-mail, keypad Enter", 2, Qt::Key_Enter, mail },
        { "web, Space", 3, Qt::Key_Space, web },
    };
    for (const KeyCase& row : cases) {
        SCOPED_TRACE(row.name);
        FakeServices fakes;
        frmAbout about(fakes.services(), &m_mainWindow);
        about.Load();
        about.show();
        about.activateWindow();
        // Focus only lands once the window is active, and the Tab count starts from OK.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
        ASSERT_EQ(about.focusWidget(), about.cmdButton(0));
        QList<QWidget*> reached;
        for (int tab = 0; tab < row.tabs; ++tab) {
            QTest::keyClick(about.focusWidget(), Qt::Key_Tab);
            reached << about.focusWidget();
        }
        // A keypad Enter press carries KeypadModifier, which is what tells it apart from Return.
        QTest::keyClick(about.focusWidget(), row.key, row.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        const QList<QWidget*> addresses = { about.Text2(), about.email(), about.url() };
        // mid(0, tabs) compares the exact path of focus, not just where it ended.
        EXPECT_EQ(reached, addresses.mid(0, row.tabs));
        EXPECT_EQ(fakes.desktopOpener.opened(), QList<QUrl> { row.url });
        EXPECT_TRUE(about.isVisible()) << "the key pressed OK";
    }
}

TEST_F(frmAboutTest, OnlyALeftClickCountsAsAClick)
{
    const auto about = loaded();
    about->show();
    // Right and middle clicks must neither open an address nor set the icon flag used by the
    // Easter egg.
    QTest::mouseClick(about->email(), Qt::RightButton, {}, about->email()->rect().center());
    QTest::mouseClick(about->Image1(), Qt::MiddleButton, {}, about->Image1()->rect().center());
    EXPECT_TRUE(m_fakes.desktopOpener.opened().isEmpty());
    EXPECT_FALSE(about->IconClicked());
}

} // namespace aphorel
