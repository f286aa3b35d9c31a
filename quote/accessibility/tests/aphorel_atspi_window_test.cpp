#include "quotebuildsettings.h"
#include "screenreader.h"
#include "xsession.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// The viewer as a screen reader meets it: started with a screen reader running on the session,
// its tree read over the accessibility bus, each command found by its role and name and run
// through its action, as voice control and switch access run it, and the effect checked.

namespace aphorel {

using namespace std::chrono_literals;

namespace {

const QString mainTitle = QStringLiteral("Kestrova Aphorel  ");
const QString aboutTitle = QStringLiteral("About Aphorel");
const QString press = QStringLiteral("Press");

QString describeAll(const std::vector<Accessible>& objects)
{
    QStringList descriptions;
    for (const Accessible& object : objects)
        descriptions << object.describe();
    return descriptions.join(QStringLiteral(", "));
}

// The day the date caption names, "Quote for March 14" read as 14; 0 for any other caption.
int dayIn(const QString& caption)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^Quote for \S+ (\d+)$)"));
    const QRegularExpressionMatch match = pattern.match(caption);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Whether the process has GTK 3 loaded, as Qt's GTK platform theme loads it.
bool loadedGtk(qint64 processId)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(processId));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgtk-3.so");
}

class AphorelScreenReader : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.isRunning());
        ASSERT_TRUE(m_reader.error().isEmpty()) << m_reader.error().toStdString();
        // Off the window: a hover frame would stand for a change of the window's pixels.
        m_session.movePointer(0, 0);
    }

    // Starts the viewer and answers its main window as the screen reader finds it.
    Accessible startAphorel(const QProcessEnvironment& extraEnvironment = {})
    {
        QProcessEnvironment environment = ScreenReader::programEnvironment();
        environment.insert(extraEnvironment);
        m_program = m_session.start(QStringLiteral(APHOREL_PATH), {}, {}, environment);
        m_application = m_reader.waitForApplication(QStringLiteral("aphorel"), 30s);
        return m_application.find(named(mainTitle));
    }

    Accessible dateCaption(const Accessible& window) const { return window.find(withRole(ATSPI_ROLE_CHECK_BOX)); }

    QString randomSetting() const
    {
        const QSettings settings(m_session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini"), QSettings::IniFormat);
        return settings.value(QStringLiteral("Info/Random")).toString();
    }

    XSession m_session;
    ScreenReader m_reader;
    QProcess* m_program = nullptr;
    Accessible m_application;
};

struct BarCommand {
    const char* caption;
    const char* name;
    const char* description; // the button's hint
};

const BarCommand barCommands[] = {
    { "Close", "Close", "Close Aphorel" },         { "About", "About", "Information about Aphorel" },
    { "Copy", "Copy", "Copy Quote to Clipboard" }, { "<<", "First Quote", "First Quote" },
    { "<", "Previous Quote", "Previous Quote" },   { ">", "Next Quote", "Next Quote" },
    { ">>", "Today's Quote", "Today's Quote" },    { "Help", "Help", "" },
};

} // namespace

TEST_F(AphorelScreenReader, EachBarCommandIsOnePushButtonWithAPressAction)
{
    const Accessible window = startAphorel();
    ASSERT_FALSE(window.isNull()) << "no main window in the accessibility tree";

    for (const BarCommand& command : barCommands) {
        SCOPED_TRACE(command.name);
        const std::vector<Accessible> found = window.findAll(named(QString::fromUtf8(command.name)));
        ASSERT_EQ(found.size(), 1U) << "met as " << describeAll(found).toStdString();
        const Accessible& button = found.front();
        EXPECT_EQ(button.role(), ATSPI_ROLE_PUSH_BUTTON) << button.describe().toStdString();
        EXPECT_EQ(button.description(), QString::fromUtf8(command.description));
        EXPECT_EQ(button.actionNames(), QStringList { press });
        EXPECT_TRUE(button.children().empty()) << describeAll(button.children()).toStdString();
        // The bar has no keyboard access.
        EXPECT_FALSE(button.has(ATSPI_STATE_FOCUSABLE));
        const bool captionIsName = QString::fromUtf8(command.caption) == QString::fromUtf8(command.name);
        EXPECT_EQ(window.findAll(named(QString::fromUtf8(command.caption))).size(), captionIsName ? 1U : 0U)
            << "the caption is met again beside the button";
    }
    // The hover frames are the buttons' drawing: no object of no size stands for them.
    const std::vector<Accessible> sizeless = window.findAll(
        [](const Accessible& object) { return object.extents().isEmpty(); });
    EXPECT_TRUE(sizeless.empty()) << describeAll(sizeless).toStdString();
}

TEST_F(AphorelScreenReader, NavigationButtonsStepThroughTheMonth)
{
    const Accessible window = startAphorel();
    const Accessible caption = dateCaption(window);
    ASSERT_FALSE(caption.isNull()) << "no date caption in the accessibility tree";
    const QDate today = QDate::currentDate();
    const std::vector<Accessible> labels = window.findAll(withRole(ATSPI_ROLE_LABEL));
    ASSERT_EQ(labels.size(), 3U) << describeAll(labels).toStdString();
    const Accessible& quotation = labels[1];

    struct Step {
        const char* button;
        int day;
    };
    const Step steps[] = {
        { "First Quote", 1 },
        { "Next Quote", 2 },
        { "Previous Quote", 1 },
        { "Previous Quote", today.daysInMonth() }, // round to the month's end
        { "Today's Quote", today.day() },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        const QString quotationBefore = quotation.name();
        const int dayBefore = dayIn(caption.name());
        ASSERT_TRUE(window.find(named(QString::fromUtf8(step.button))).doAction(press));
        EXPECT_TRUE(m_reader.waitUntil([&] { return dayIn(caption.name()) == step.day; }, 10s))
            << caption.name().toStdString();
        if (step.day != dayBefore) {
            EXPECT_TRUE(m_reader.waitUntil([&] { return quotation.name() != quotationBefore; }, 10s))
                << "the quotation read out stayed " << quotationBefore.toStdString();
        }
    }
}

TEST_F(AphorelScreenReader, CopyPutsTheQuotationReadOutOnTheClipboard)
{
    const Accessible window = startAphorel();
    const std::vector<Accessible> labels = window.findAll(withRole(ATSPI_ROLE_LABEL));
    ASSERT_EQ(labels.size(), 3U) << describeAll(labels).toStdString();
    const QString lineBreaks = QStringLiteral("\r\n\r\n");
    const QString expected = labels[0].name() + lineBreaks + labels[1].name() + lineBreaks + labels[2].name()
        + lineBreaks + QString::fromUtf8(BuildSettings::Maker) + QLatin1Char(' ')
        + QString::fromUtf8(BuildSettings::Product);

    ASSERT_TRUE(window.find(named(QStringLiteral("Copy"))).doAction(press));
    EXPECT_TRUE(waitUntil([&] { return m_session.clipboardText() == expected; }, 10s))
        << m_session.clipboardText().toStdString();
}

// The window reads as a dialog whose description is what it shows, which Orca reads as the
// window comes to the front.
TEST_F(AphorelScreenReader, WindowIsADialogDescribedByItsQuotation)
{
    const Accessible window = startAphorel();
    ASSERT_FALSE(window.isNull()) << "no main window in the accessibility tree";
    EXPECT_EQ(window.role(), ATSPI_ROLE_DIALOG) << window.describe().toStdString();
    const QString description = window.description();
    QStringList parts;
    for (const Accessible& label : window.findAll(withRole(ATSPI_ROLE_LABEL)))
        parts << label.name();
    parts << dateCaption(window).name();
    ASSERT_EQ(parts.size(), 4);
    qsizetype from = 0;
    for (const QString& part : parts) {
        SCOPED_TRACE(part.toStdString());
        ASSERT_FALSE(part.isEmpty());
        const qsizetype found = description.indexOf(part.simplified(), from);
        EXPECT_GE(found, from) << "not in reading order in: " << description.toStdString();
        from = std::max(from, found);
    }
}

// What a command changes is said once, while the window is active: the new quotation with its
// caption after a navigation command, the caption alone (which names the mode) after a toggle.
TEST_F(AphorelScreenReader, CommandsAreSaidOnceWhileTheWindowIsActive)
{
    const Accessible window = startAphorel();
    ASSERT_FALSE(window.isNull());
    m_session.activate(m_session.waitForWindow(mainTitle));
    ASSERT_TRUE(m_reader.waitUntil([&] { return window.has(ATSPI_STATE_ACTIVE); }, 10s)) << "the window is not active";
    const Accessible caption = dateCaption(window);

    struct Step {
        const char* name;
        const char* button; // null: the caption's Toggle
        bool saysCaptionAlone;
    };
    const Step steps[] = {
        { "next", "Next Quote", false },   { "today", "Today's Quote", false }, { "random on", nullptr, true },
        { "first", "First Quote", false }, { "random off", nullptr, true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_reader.forgetShownNotifications();
        if (step.button)
            ASSERT_TRUE(window.find(named(QString::fromUtf8(step.button))).doAction(press));
        else
            ASSERT_TRUE(caption.doAction(QStringLiteral("Toggle")));
        ASSERT_TRUE(m_reader.waitUntil([&] { return !m_reader.shownNotifications().isEmpty(); }, 10s))
            << "nothing was said";
        const QString expected = step.saysCaptionAlone ? caption.name() : window.description();
        EXPECT_EQ(m_reader.shownNotifications().constFirst(), expected);
        // A toggle that leaves random mode also loads the quotation again: still one.
        EXPECT_FALSE(m_reader.waitUntil([&] { return m_reader.shownNotifications().size() > 1; }, 1s))
            << m_reader.shownNotifications().join(QStringLiteral(" | ")).toStdString();
    }
}

// Nobody asked to hear a window in the background: a command pressed while another window is
// active changes the quotation silently.
TEST_F(AphorelScreenReader, CommandsAreNotSaidWhileAnotherWindowIsActive)
{
    const Accessible window = startAphorel();
    ASSERT_FALSE(window.isNull());
    // Shown before the other window, so that it cannot take the focus back by coming up later.
    ASSERT_FALSE(m_session.waitForWindow(mainTitle).isEmpty());
    m_session.start(QStringLiteral("xlogo"));
    const QString other = m_session.waitForWindow(QStringLiteral("xlogo"));
    ASSERT_FALSE(other.isEmpty());
    m_session.activate(other);
    ASSERT_TRUE(waitUntil([&] { return m_session.activeWindow() == other; }, 10s));
    ASSERT_TRUE(m_reader.waitUntil([&] { return !window.has(ATSPI_STATE_ACTIVE); }, 10s))
        << "the viewer still takes itself for the active window";
    const Accessible quotation = window.findAll(withRole(ATSPI_ROLE_LABEL)).at(1);
    const QString before = quotation.name();

    m_reader.forgetShownNotifications();
    ASSERT_TRUE(window.find(named(QStringLiteral("Next Quote"))).doAction(press));
    ASSERT_TRUE(m_reader.waitUntil([&] { return quotation.name() != before; }, 10s)) << "Next changed nothing";
    EXPECT_FALSE(m_reader.waitUntil([&] { return !m_reader.shownNotifications().isEmpty(); }, 1s))
        << m_reader.shownNotifications().join(QStringLiteral(" | ")).toStdString();
}

// Where Qt takes GTK's platform theme (GNOME desktops), GTK's own bridge stays out of the
// program: the bus lists one "aphorel", the one with the windows. And the programs the viewer
// starts do not inherit what kept it out: a browser started with NO_AT_BRIDGE would be silent.
TEST_F(AphorelScreenReader, WithGtksThemeIsOneApplicationAndStartsProgramsAsItWasStarted)
{
    // As users have it; the test's own session needs it no more.
    qunsetenv("NO_AT_BRIDGE");
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString seen = tools.filePath(QStringLiteral("seen.txt"));
    QFile opener(tools.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"${NO_AT_BRIDGE-unset}\" >> '%1'\n").arg(seen).toUtf8());
    opener.close();
    ASSERT_TRUE(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), tools.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));

    const Accessible window = startAphorel(environment);
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(loadedGtk(m_program->processId())) << "GTK's theme did not load: nothing to keep out";
    const auto applications = [] {
        int count = 0;
        for (const Accessible& application : Accessible::adopt(atspi_get_desktop(0)).children())
            count += application.name() == QStringLiteral("aphorel") ? 1 : 0;
        return count;
    };
    EXPECT_FALSE(m_reader.waitUntil([&] { return applications() > 1; }, 2s)) << applications() << " on the bus";

    ASSERT_TRUE(window.find(named(QStringLiteral("About"))).doAction(press));
    Accessible about;
    ASSERT_TRUE(m_reader.waitUntil(
        [&] { return !(about = m_application.find(withRoleAndName(ATSPI_ROLE_DIALOG, aboutTitle))).isNull(); }, 20s));
    ASSERT_TRUE(about.find(named(QString::fromUtf8(BuildSettings::ContactEmail))).doAction(press));
    const auto seenByOpener = [&] {
        QFile record(seen);
        return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()).trimmed() : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return !seenByOpener().isEmpty(); }, 10s)) << "the opener did not run";
    EXPECT_EQ(seenByOpener(), QStringLiteral("unset"));
}

// The date caption is a check box named by what it shows, checked in random mode.
TEST_F(AphorelScreenReader, DateCaptionIsACheckBoxThatTogglesRandomMode)
{
    const Accessible window = startAphorel();
    const Accessible caption = dateCaption(window);
    ASSERT_FALSE(caption.isNull()) << "no check box";
    EXPECT_FALSE(caption.has(ATSPI_STATE_CHECKED));
    EXPECT_EQ(dayIn(caption.name()), QDate::currentDate().day()) << caption.name().toStdString();
    EXPECT_EQ(caption.description(), QStringLiteral("Random quotes"));
    ASSERT_EQ(caption.actionNames(), QStringList { QStringLiteral("Toggle") });

    ASSERT_TRUE(caption.doAction(QStringLiteral("Toggle")));
    EXPECT_TRUE(m_reader.waitUntil(
        [&] { return caption.has(ATSPI_STATE_CHECKED) && caption.name() == QStringLiteral("Random Quotes"); }, 10s))
        << caption.name().toStdString();
    EXPECT_TRUE(waitUntil([&] { return randomSetting() == QStringLiteral("-1"); }, 10s));

    ASSERT_TRUE(caption.doAction(QStringLiteral("Toggle")));
    EXPECT_TRUE(
        m_reader.waitUntil([&] { return !caption.has(ATSPI_STATE_CHECKED) && dayIn(caption.name()) != 0; }, 10s))
        << caption.name().toStdString();
    EXPECT_TRUE(waitUntil([&] { return randomSetting() == QStringLiteral("0"); }, 10s));
}

TEST_F(AphorelScreenReader, AboutShowsLinksAndOkThatWork)
{
    // Stands in for the desktop's opener: notes each address it is asked to open.
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString opened = tools.filePath(QStringLiteral("opened.txt"));
    QFile opener(tools.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
    opener.close();
    ASSERT_TRUE(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment path;
    path.insert(QStringLiteral("PATH"), tools.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));

    const Accessible window = startAphorel(path);
    ASSERT_TRUE(window.find(named(QStringLiteral("About"))).doAction(press));
    Accessible about;
    ASSERT_TRUE(m_reader.waitUntil(
        [&] { return !(about = m_application.find(withRoleAndName(ATSPI_ROLE_DIALOG, aboutTitle))).isNull(); }, 20s));

    const QString email = QString::fromUtf8(BuildSettings::ContactEmail);
    const QString web = QString::fromUtf8(BuildSettings::WebAddress);
    const auto openedAddresses = [&] {
        QFile record(opened);
        return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
    };
    // One after the other: the opener runs on its own, and two at once may note in either order.
    struct Link {
        QString shown;
        QString opened;
    };
    QString expected;
    for (const Link& address : { Link { web, web }, Link { email, QStringLiteral("mailto:") + email } }) {
        SCOPED_TRACE(address.shown.toStdString());
        const Accessible link = about.find(named(address.shown));
        EXPECT_EQ(link.role(), ATSPI_ROLE_LINK) << link.describe().toStdString();
        ASSERT_TRUE(link.actionNames().contains(press));
        EXPECT_TRUE(link.doAction(press));
        expected += address.opened + QLatin1Char('\n');
        EXPECT_TRUE(waitUntil([&] { return openedAddresses() == expected; }, 10s)) << openedAddresses().toStdString();
    }

    const Accessible ok = about.find(withRoleAndName(ATSPI_ROLE_PUSH_BUTTON, QStringLiteral("OK")));
    ASSERT_TRUE(ok.doAction(press)) << ok.describe().toStdString();
    EXPECT_TRUE(m_session.waitForNoWindow(aboutTitle, 10s));
}

// The help reads as a read-only document, a line at a time from its caret, which starts on the
// heading of the topic opened; not as a label read whole.
TEST_F(AphorelScreenReader, HelpOpensAsADocumentReadByTheLineAtItsCaret)
{
    const Accessible window = startAphorel();
    ASSERT_TRUE(window.find(named(QStringLiteral("Help"))).doAction(press));
    EXPECT_FALSE(m_session.waitForWindow(QStringLiteral("Aphorel Help"), 20s).isEmpty());
    Accessible page;
    ASSERT_TRUE(m_reader.waitUntil(
        [&] { return !(page = m_application.find(withRole(ATSPI_ROLE_DOCUMENT_FRAME))).isNull(); }, 20s))
        << "no document in the help window";
    EXPECT_TRUE(page.has(ATSPI_STATE_READ_ONLY));
    EXPECT_FALSE(page.has(ATSPI_STATE_EDITABLE));
    EXPECT_TRUE(page.has(ATSPI_STATE_FOCUSED));
    EXPECT_EQ(page.lineAtCaret().trimmed().toStdString(), "Aphorel Help: Contents");
    EXPECT_GT(page.characterCount(), 1000) << "the help text is not behind the document";
}

TEST_F(AphorelScreenReader, CloseEndsTheProgram)
{
    const Accessible window = startAphorel();
    ASSERT_TRUE(window.find(named(QStringLiteral("Close"))).doAction(press));
    EXPECT_EQ(m_session.waitForExit(m_program, 15s), 0);
}

// The screen reader changes nothing on the screen, and the bar takes no keyboard focus: Tab
// draws no focus frame anywhere.
TEST_F(AphorelScreenReader, WindowLooksTheSameWithAScreenReaderAndAfterTab)
{
    const auto windowPicture = [this] {
        const QString id = m_session.waitForWindow(mainTitle, 30s);
        QImage picture;
        // Until two pictures a moment apart agree: the window may still be painting.
        waitUntil(
            [&] {
                const QImage first = m_session.screenshot().copy(m_session.geometry(id));
                std::this_thread::sleep_for(300ms);
                picture = m_session.screenshot().copy(m_session.geometry(id));
                return !picture.isNull() && picture == first;
            },
            20s);
        return picture.convertToFormat(QImage::Format_RGB32);
    };

    // Without the screen reader: the session bus is not passed on.
    QProcess* plain = m_session.start(QStringLiteral(APHOREL_PATH));
    const QImage unread = windowPicture();
    ASSERT_FALSE(unread.isNull());
    plain->kill();
    ASSERT_TRUE(m_session.waitForExit(plain, 10s).has_value());
    ASSERT_TRUE(m_session.waitForNoWindow(mainTitle, 10s));

    const Accessible window = startAphorel();
    ASSERT_FALSE(window.isNull());
    const QImage read = windowPicture();
    EXPECT_EQ(read, unread) << "the screen reader changed the window's pixels";

    m_session.activate(m_session.waitForWindow(mainTitle));
    for (int tab = 0; tab < 3; ++tab)
        m_session.key(QStringLiteral("Tab"));
    EXPECT_EQ(windowPicture(), unread) << "Tab changed the window's pixels";
    const std::vector<Accessible> focused = window.findAll(
        [](const Accessible& object) { return object.has(ATSPI_STATE_FOCUSED); });
    EXPECT_TRUE(focused.empty()) << describeAll(focused).toStdString();
}

} // namespace aphorel
