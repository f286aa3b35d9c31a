/*
 * Drives the real viewer as a separate process on an X session (Xvfb, no window manager) and
 * checks it from outside: windows found by title, pointer moves and clicks, screenshots, the
 * clipboard and the settings file in the session's config folder. AphorelWindowTest owns the
 * XSession and adds helpers that time how long the window takes to appear, wait until the form is
 * drawn, and read the settings text. AphorelCommandTest starts the viewer in SetUp and keeps a
 * QuoteSelection for the same day, so that the expected clipboard text can be built from
 * QuoteStore. Every button and caption point is a fixed offset from the client origin, so each
 * test first waits until the window has its 385×263 client size.
 */
#include "clipboardmanager.h"
#include "filecontent.h"
#include "placement.h"
#include "quoteselection.h"
#include "quotestore.h"
#include "xsession.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace aphorel {

using namespace std::chrono_literals;

namespace {

// The title ends in two spaces. Window searches take a pattern (see the escaping in
// showOtherWindow and the "Warning!|Error" alternation), and this title has no pattern characters
// in it.
const QString mainTitle = QStringLiteral("Kestrova Aphorel  ");
// While a window with exactly this title is shown, the viewer waits before it shows its own. A
// title that only contains it does not cause the wait (see the " Settings" test).
const QString toolbarTitle = QStringLiteral("Microsoft Office Shortcut Bar");
// Client area in pixels. The geometry waits below compare against it before they use fixed offsets
// into the window.
const QSize clientSize(385, 263);

// m_session is a plain member, so each test builds its own session. ClicksOnTheDateCaption relies
// on this, because it expects no settings file at the start.
class AphorelWindowTest : public testing::Test {
protected:
    // Uses the session's default environment. The QProcess pointer is returned for state and exit
    // checks and is not deleted here.
    QProcess* startAphorel() { return m_session.start(QStringLiteral(APHOREL_PATH)); }
    // Gives an empty string when no window with the title appears within 30 s, and callers assert
    // on that.
    QString waitForMainWindow() { return m_session.waitForWindow(mainTitle, 30s); }

    // Starts the program and answers how long its window took to appear, in seconds.
    double secondsUntilWindow()
    {
        // The timer starts before the launch, so the measured time includes process start-up as
        // well as any wait inside the viewer.
        QElapsedTimer timer;
        timer.start();
        startAphorel();
        const QString window = m_session.waitForWindow(mainTitle, 30s);
        // A result of -1 means no window within 30 s. Callers check for a value above 0 before
        // they compare times.
        return window.isEmpty() ? -1 : timer.elapsed() / 1000.0;
    }
    // The quickest of up to three starts: a settle wait makes every start take two seconds or
    // more, while a busy machine only slows some of them.
    double quickestStartSeconds()
    {
        // -1 means nothing has been measured yet.
        double quickest = -1;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QElapsedTimer timer;
            timer.start();
            QProcess* program = startAphorel();
            // One start without a window gives -1 at once, so a partial minimum from earlier
            // attempts is never reported.
            if (m_session.waitForWindow(mainTitle, 30s).isEmpty())
                return -1;
            const double seconds = timer.elapsed() / 1000.0;
            // The first measurement is taken as it is, and later ones only lower it. For example,
            // 2.4 s and then 1.3 s gives 1.3 s, and the loop stops there.
            quickest = quickest < 0 ? seconds : std::min(quickest, seconds);
            // Kill the copy and wait until its window is gone before the next attempt. Otherwise
            // the next start would find a running copy and end instead of showing a window (see
            // SecondCopyEndsAtOnceAndTheFirstStays).
            program->kill();
            program->waitForFinished(10000);
            m_session.waitForNoWindow(mainTitle, 10s);
            // A time under two seconds already shows that no settle wait happened, so more
            // attempts cannot change the verdict.
            if (quickest < 2.0)
                break;
        }
        return quickest;
    }
    void showOtherWindow(const QString& title)
    {
        // The xmessage process is left running for the rest of the session, so its window stays
        // present while the viewer starts.
        m_session.start(QStringLiteral("xmessage"), { QStringLiteral("-title"), title, QStringLiteral("toolbar") });
        // The title is escaped so that the search matches it literally and not as a pattern.
        ASSERT_FALSE(m_session.waitForWindow(QRegularExpression::escape(title), 20s).isEmpty());
    }
    QString settingsText() const
    {
        QFile file(m_session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini"));
        // A missing or unreadable file reads as empty, so "no file yet" and "empty file" look the
        // same to callers.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QRgb pixelAt(QPoint point) const
    {
        const QImage screen = m_session.screenshot();
        // A failed screenshot gives 0 rather than throwing, so a polling caller simply tries
        // again.
        return screen.isNull() ? 0 : screen.pixel(point);
    }
    // A window is mapped before it is first drawn (its text's fonts are read for that first
    // drawing), so pixels are read only once the form's background colour shows in its corner.
    bool waitUntilDrawn(QPoint origin) const
    {
        // QColor(QRgb) drops the alpha byte, so only red, green and blue are compared. The point
        // 5,5 lies just inside the client corner.
        return waitUntil([&] { return QColor(pixelAt(origin + QPoint(5, 5))) == FormColour; }, 10s);
    }
    // The form's background colour. It is the "drawn" signal, and also what the Close button face
    // must differ from.
    static inline const QColor FormColour { 0, 128, 128 };

    XSession m_session;
};

} // namespace

TEST_F(AphorelWindowTest, ShowsTodaysQuotationCentredUnderItsCaption)
{
    // Without a running X server every later wait would only time out, so the test stops here.
    ASSERT_TRUE(m_session.isRunning());
    startAphorel();
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window titled \"Kestrova Aphorel  \"";

    // Xvfb has no window manager, so the outer size is the client area.
    const QPoint place = centredPosition(QSize(1024, 768) * TwipsPerPixel, clientSize * TwipsPerPixel);
    // The centring is done in twips and converted back to pixels. On a 1024×768 screen,
    // (1024−385)/2 = 319.5 and (768−263)/2 = 252.5, and these come out as 319 and 252 (see the
    // check below).
    const QRect expected(QPoint(twipsToPixels(place.x()), twipsToPixels(place.y())), clientSize);
    // Pins the placement arithmetic on its own, so that a change in rounding shows here rather
    // than as a geometry mismatch.
    EXPECT_EQ(expected, QRect(319, 252, 385, 263));
    QRect geometry;
    // The reported geometry can lag behind the mapping. The loop polls, and the expectation after
    // it prints the last value if the wait ran out.
    waitUntil([&] { return (geometry = m_session.geometry(window)) == expected; }, 10s);
    EXPECT_EQ(geometry, expected);

    const QPoint origin = expected.topLeft();
    // The message names what the corner still shows when drawing never happened: the desktop
    // behind the window.
    ASSERT_TRUE(waitUntilDrawn(origin)) << "desktop colour";
    const QImage screen = m_session.screenshot();
    ASSERT_FALSE(screen.isNull());
    // This point lies inside the quote panel, which is white.
    EXPECT_EQ(QColor(screen.pixel(origin + QPoint(18, 190))), QColor(Qt::white)) << "quote panel";
    // This point lies on the Close button, whose face is checked only for not being the form
    // colour.
    EXPECT_NE(QColor(screen.pixel(origin + QPoint(18, 210))), FormColour) << "Close button face";
    // When APHOREL_SCREENSHOT names a file, the client area is saved there with a 10-pixel margin
    // on each side.
    if (!qEnvironmentVariableIsEmpty("APHOREL_SCREENSHOT"))
        screen.copy(QRect(origin - QPoint(10, 10), clientSize + QSize(20, 20)))
            .save(qEnvironmentVariable("APHOREL_SCREENSHOT"));
}

TEST_F(AphorelWindowTest, SecondCopyEndsAtOnceAndTheFirstStays)
{
    QProcess* first = startAphorel();
    ASSERT_FALSE(waitForMainWindow().isEmpty());

    QProcess* second = startAphorel();
    // The second copy must end by itself with status 0 while the first stays up.
    EXPECT_EQ(m_session.waitForExit(second, 20s), std::optional<int>(0));
    EXPECT_EQ(first->state(), QProcess::Running);
    // After the second copy has gone, only the first copy's window has the title.
    EXPECT_EQ(m_session.findWindows(mainTitle).size(), 1);
}

TEST_F(AphorelWindowTest, ACrashedCopyDoesNotBlockTheNext)
{
    QProcess* first = startAphorel();
    ASSERT_FALSE(waitForMainWindow().isEmpty());
    // kill sends SIGKILL, so the viewer runs no cleanup. Whatever marks a running copy is left
    // behind, and the next start must not take it for a live one.
    first->kill();
    first->waitForFinished(10000);
    // Waiting until the window is gone ensures that the window found next belongs to the new
    // start.
    ASSERT_TRUE(m_session.waitForNoWindow(mainTitle, 10s));

    startAphorel();
    EXPECT_FALSE(waitForMainWindow().isEmpty());
}

TEST_F(AphorelWindowTest, TheOfficeToolbarDelaysTheWindowTwoToThreeSeconds)
{
    showOtherWindow(toolbarTitle);
    // The toolbar window is already shown before the viewer starts.
    const double seconds = secondsUntilWindow();
    ASSERT_GT(seconds, 0) << "no window";
    // Under two seconds would mean the toolbar's window was not noticed.
    EXPECT_GE(seconds, 2.0);
    // Three seconds of waiting plus a generous allowance for starting on a busy machine.
    EXPECT_LT(seconds, 8.0);
}

TEST_F(AphorelWindowTest, WithoutTheToolbarTheWindowComesAtOnce)
{
    // Uses the quickest of up to three starts, so that one slow start on a loaded machine does not
    // fail the test.
    const double seconds = quickestStartSeconds();
    ASSERT_GT(seconds, 0) << "no window";
    EXPECT_LT(seconds, 2.0);
}

TEST_F(AphorelWindowTest, ATitleThatOnlyContainsTheToolbarsNameDoesNotDelay)
{
    // The title holds the toolbar's name plus " Settings", which must not count as the toolbar
    // itself.
    showOtherWindow(toolbarTitle + QStringLiteral(" Settings"));
    const double seconds = quickestStartSeconds();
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
    ASSERT_TRUE(waitUntilDrawn(origin));
    // The face colour is taken before any hover, so a frame shows as any difference from it.
    const QRgb faceColour = pixelAt(face);

    // 60, 214 lies over Close, the same point AphorelCommandTest uses as closeButton.
    m_session.movePointerLikeMouse(origin.x() + 60, origin.y() + 214);
    EXPECT_TRUE(waitUntil([&] { return pixelAt(closeFrame) != faceColour; }, 10s)) << "Close's frame shows";

    m_session.movePointerLikeMouse(origin.x() + 150, origin.y() + 214);
    EXPECT_TRUE(waitUntil([&] { return pixelAt(copyFrame) != faceColour; }, 10s)) << "Copy's frame shows";
    // Moving onto Copy must also take Close's frame away.
    EXPECT_EQ(pixelAt(closeFrame), faceColour) << "and Close's is gone";

    // x = 104 lies between Close and Copy, which begins at 105, so no button is under the pointer.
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
    // 109 + 84, 230 + 10 lies on the date caption. The same point is used by every test below that
    // toggles the mode.
    const QPoint date = geometry.topLeft() + QPoint(109 + 84, 230 + 10);
    // A fresh session has no settings file yet.
    EXPECT_TRUE(settingsText().isEmpty());

    m_session.movePointer(date.x(), date.y());
    m_session.click(1);
    // The first click switches random mode on, and it is stored as -1 under [Info].
    EXPECT_TRUE(waitUntil([&] { return settingsText() == "[Info]\nRandom=-1\n"; }, 10s))
        << settingsText().toStdString();

    // Far enough apart not to make a double click.
    std::this_thread::sleep_for(1s);
    // The pointer has not moved, so this click lands on the caption again and stores 0.
    m_session.click(1);
    EXPECT_TRUE(waitUntil([&] { return settingsText() == "[Info]\nRandom=0\n"; }, 10s)) << settingsText().toStdString();
}

namespace {

// Builds the clipboard text for quote n from three QuoteStore entries: n, 1000 + n and 2000 + n,
// joined by blank lines (CR LF twice) and ending with the program's name. Quote 14, for example,
// uses entries 14, 1014 and 2014.
QString clipboardTextOf(std::int16_t number)
{
    // Each entry is decoded as UTF-8 with its explicit size, so the text does not need to end in a
    // NUL.
    const auto part = [](int id) {
        return QString::fromUtf8(QuoteStore::text(static_cast<std::int16_t>(id))->data(),
                                 static_cast<qsizetype>(QuoteStore::text(static_cast<std::int16_t>(id))->size()));
    };
    return part(number) + "\r\n\r\n" + part(1000 + number) + "\r\n\r\n" + part(2000 + number)
        + "\r\n\r\nKestrova Aphorel";
}

} // namespace

class AphorelCommandTest : public AphorelWindowTest {
protected:
    void SetUp() override
    {
        // Every command test starts from a viewer that is up and sized, and records its client
        // origin in m_origin.
        m_program = startAphorel();
        const QString window = waitForMainWindow();
        ASSERT_FALSE(window.isEmpty());
        QRect geometry;
        ASSERT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)).size() == clientSize; }, 10s));
        m_origin = geometry.topLeft();
        const QDate today = QDate::currentDate();
        // m_selection is started on the same calendar day as the viewer and set to today's quote.
        // Its TodayQuote and nextTarget then give the numbers that the viewer shows.
        m_selection.startOn({ today.year(), today.month(), today.day() });
        m_selection.setCurrentQuote(m_selection.TodayQuote());
    }
    void clickAt(QPoint inWindow, int button = 1)
    {
        // Coordinates are relative to the client origin found in SetUp.
        m_session.movePointerLikeMouse(m_origin.x() + inWindow.x(), m_origin.y() + inWindow.y());
        m_session.click(button);
    }
    bool clipboardBecomes(const QString& text)
    {
        // Polls the session's clipboard for up to 10 s, because the copy reaches it
        // asynchronously.
        return waitUntil([&] { return m_session.clipboardText() == text; }, 10s);
    }

    // Points relative to the client origin. Close and Copy sit on the lower button row, and Next
    // is lower and further right.
    static constexpr QPoint closeButton { 60, 214 };
    static constexpr QPoint copyButton { 149, 214 };
    static constexpr QPoint nextButton { 303, 238 };
    // The viewer started in SetUp, kept for exit checks.
    QProcess* m_program = nullptr;
    QPoint m_origin;
    QuoteSelection m_selection;
};

TEST_F(AphorelCommandTest, CopyPutsTheExactTextOnTheClipboard)
{
    clickAt(copyButton);
    EXPECT_TRUE(clipboardBecomes(clipboardTextOf(m_selection.TodayQuote()))) << m_session.clipboardText().toStdString();
}

TEST_F(AphorelCommandTest, ARightButtonReleaseRunsTheCommandToo)
{
    // Right button on Next moves to the next quote, then middle button on Copy copies it. Both
    // must act, because the expected text is that of nextTarget.
    clickAt(nextButton, 3);
    clickAt(copyButton, 2);
    EXPECT_TRUE(clipboardBecomes(clipboardTextOf(m_selection.nextTarget()))) << m_session.clipboardText().toStdString();
}

TEST_F(AphorelCommandTest, PressingCloseAndReleasingElsewhereStillEndsTheProgram)
{
    // Press on Close, pass over Copy and then off the buttons, and release there. The viewer must
    // still end with status 0.
    m_session.movePointerLikeMouse(m_origin.x() + closeButton.x(), m_origin.y() + closeButton.y());
    m_session.press(1);
    m_session.movePointerLikeMouse(m_origin.x() + copyButton.x(), m_origin.y() + copyButton.y());
    m_session.movePointerLikeMouse(m_origin.x() + 200, m_origin.y() + 100);
    m_session.release(1);
    EXPECT_EQ(m_session.waitForExit(m_program, 10s), std::optional<int>(0));
}

TEST_F(AphorelCommandTest, TheCopiedTextOutlivesTheProgramWhereAClipboardManagerRuns)
{
    // The manager runs on the same X display as the viewer, so it sees the viewer's selection.
    ClipboardManager manager(m_session.display());
    ASSERT_TRUE(manager.isRunning());
    clickAt(copyButton);
    ASSERT_TRUE(clipboardBecomes(clipboardTextOf(m_selection.TodayQuote())));

    // Close ends the program the normal way, which is when the clipboard contents can be handed to
    // the manager.
    clickAt(closeButton);
    EXPECT_EQ(m_session.waitForExit(m_program, 20s), std::optional<int>(0));
    EXPECT_EQ(manager.savedText(), std::optional(clipboardTextOf(m_selection.TodayQuote()).toUtf8()))
        << "Qt hands the clipboard over on the normal way out";
}

TEST_F(AphorelWindowTest, AStoredWordThatIsNoTruthValueGivesTwoBoxesAndStillTheWindow)
{
    const QString settingsFolder = m_session.configDir() + QStringLiteral("/Aphorel");
    QDir().mkpath(settingsFolder);
    QFile settings(settingsFolder + QStringLiteral("/Aphorel.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The file is written before the start, so the first load meets the value.
    settings.write("[Info]\nRandom=yes\n");
    settings.close();

    QProcess* program = startAphorel();
    const QString warning = m_session.waitForWindow(QStringLiteral("Warning!"), 30s);
    ASSERT_FALSE(warning.isEmpty()) << "no \"Warning!\" box";
    // Checked while the warning box is up: the main window must not appear before the boxes are
    // answered.
    EXPECT_TRUE(m_session.findWindows(mainTitle).isEmpty()) << "the main window waits for the boxes";
    // Focus the box first so that Return goes to it and not to whatever window had focus.
    m_session.tool(QStringLiteral("xdotool"), { QStringLiteral("windowfocus"), QStringLiteral("--sync"), warning });
    m_session.key(QStringLiteral("Return"));

    const QString error = m_session.waitForWindow(QStringLiteral("Error"), 30s);
    ASSERT_FALSE(error.isEmpty()) << "no \"Error\" box";
    m_session.tool(QStringLiteral("xdotool"), { QStringLiteral("windowfocus"), QStringLiteral("--sync"), error });
    m_session.key(QStringLiteral("Return"));

    // The load stopped before it set its caption, so the window keeps its initial one.
    EXPECT_FALSE(m_session.waitForWindow(QStringLiteral("Aphorel"), 30s).isEmpty());
    EXPECT_EQ(program->state(), QProcess::Running);
    // The file is compared byte for byte, so the viewer must not rewrite or drop the stored value.
    EXPECT_EQ(settingsText(), "[Info]\nRandom=yes\n") << "nothing is lost";
}

namespace {

// A QVariant list nested 100,000 deep as QDataStream lays it out (its type, 9, and a count of one
// at each level) in the notation QSettings decodes: 800 KB, and far deeper than any stack.
QByteArray deepVariant()
{
    // The pieces contain NUL bytes, so they are built with explicit lengths rather than from C
    // strings, which would stop at the first NUL.
    const QByteArray level("\0\0\0\x09\0\0\0\x01", 8);
    return "@Variant(" + level.repeated(100000) + QByteArray("\0\0\0\x09\0\0\0\0", 8) + ')';
}

} // namespace

// A value QSettings would decode recursively ended every start with SIGSEGV until the file was
// found and deleted. Stored as the setting itself it is no truth value: the two boxes, then the
// window, and a click on the date caption stores a mode again.
TEST_F(AphorelWindowTest, ASerializedValueAsTheSettingGivesTwoBoxesAndTheWindow)
{
    ASSERT_TRUE(writeFile(m_session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini"),
                          "[Info]\nRandom=" + deepVariant() + '\n'));
    QProcess* program = startAphorel();
    // Both boxes come in this order. Each one is focused and answered with Return before the next
    // is awaited.
    for (const QString& box : { QStringLiteral("Warning!"), QStringLiteral("Error") }) {
        const QString window = m_session.waitForWindow(box, 30s);
        ASSERT_FALSE(window.isEmpty()) << "no \"" << box.toStdString() << "\" box";
        m_session.tool(QStringLiteral("xdotool"), { QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
        m_session.key(QStringLiteral("Return"));
    }
    // The load stopped before it set its caption, so the window keeps its initial one.
    const QString window = m_session.waitForWindow(QStringLiteral("Aphorel"), 30s);
    ASSERT_FALSE(window.isEmpty());
    QRect geometry;
    ASSERT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)).size() == clientSize; }, 10s));
    const QPoint date = geometry.topLeft() + QPoint(109 + 84, 230 + 10);
    m_session.movePointer(date.x(), date.y());
    m_session.click(1);
    // The click replaces the unreadable value with -1 (on).
    EXPECT_TRUE(waitUntil([&] { return settingsText() == "[Info]\nRandom=-1\n"; }, 10s)) << "the click stores on";
    EXPECT_EQ(program->state(), QProcess::Running);
}

// Beside the setting such a value is passed over: the viewer comes up at once in the stored mode
// (on here: a click switches it off), and the toggle keeps that value's line as it was.
TEST_F(AphorelWindowTest, ASerializedValueBesideTheSettingLeavesTheStoredMode)
{
    // The deep value sits under another key in [Info], with a valid Random=-1 after it.
    const QByteArray other = "[Info]\nOther=" + deepVariant() + '\n';
    const QString path = m_session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini");
    ASSERT_TRUE(writeFile(path, other + "Random=-1\n"));
    QProcess* program = startAphorel();
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    // Read as a pattern, this matches either box title, and neither may appear.
    EXPECT_TRUE(m_session.findWindows(QStringLiteral("Warning!|Error")).isEmpty());
    QRect geometry;
    ASSERT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)).size() == clientSize; }, 10s));
    const QPoint date = geometry.topLeft() + QPoint(109 + 84, 230 + 10);
    m_session.movePointer(date.x(), date.y());
    m_session.click(1);
    // The whole file is compared. The Other line must come back byte for byte, and only Random
    // changes, from -1 to 0.
    EXPECT_TRUE(waitUntil([&] { return contentOf(path) == other + "Random=0\n"; }, 10s)) << "the click stores off";
    EXPECT_EQ(program->state(), QProcess::Running);
}

// A home folder whose name is not UTF-8 (HOME=/home/jos\xe9) was decoded to text: the setting
// was not read, and a second home named with U+FFFD was made beside the real one.
TEST_F(AphorelWindowTest, AHomeWhoseNameIsNotUtf8KeepsTheSetting)
{
    // people is created inside the session's home, as bytes, so the non-UTF-8 name below never
    // passes through QString.
    const QByteArray people = QFile::encodeName(m_session.homeDir()) + "/people";
    // The last byte is not valid UTF-8 on its own.
    const QByteArray home = people + "/jos\xe9";
    // mkdir must return 0 for each folder, so none of them may exist beforehand.
    for (const QByteArray& folder : { people, home, home + "/.config", home + "/.config/Aphorel" })
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray settings = home + "/.config/Aphorel/Aphorel.ini";
    // Reads through POSIX calls on the byte path, because a QString path could not name this file
    // reliably.
    const auto settingsBytes = [&] {
        // 64 bytes is enough for the expected contents. Anything longer is cut off and then fails
        // the comparison.
        char buffer[64] = {};
        const int file = ::open(settings.constData(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = file >= 0 ? ::read(file, buffer, sizeof buffer) : -1;
        if (file >= 0)
            ::close(file);
        // A failed open or read gives an empty array.
        return QByteArray(buffer, got > 0 ? got : 0);
    };
    // O_EXCL makes the create fail if the file is already there.
    const int file = ::open(settings.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    // 17 is the length of "[Info]\nRandom=-1\n": 7 bytes for the section line and 10 for the
    // setting line.
    ASSERT_EQ(::write(file, "[Info]\nRandom=-1\n", 17), 17);
    ::close(file);
    // Only a shell hands a program an environment that is not text.
    QProcess* program = m_session.start(
        QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"),
          QStringLiteral(
              "HOME=\"$1/$(printf 'jos\\351')\"; export HOME; unset XDG_CONFIG_HOME XDG_CACHE_HOME; exec \"$0\""),
          QStringLiteral(APHOREL_PATH), QFile::decodeName(people) });
    // In the sh -c script above, the viewer's path becomes $0 and people becomes $1. HOME is set
    // to people plus the name ending in octal byte 351, and the XDG config and cache variables are
    // unset, so the settings path comes from HOME alone.
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    QRect geometry;
    ASSERT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)).size() == clientSize; }, 10s));
    const QPoint date = geometry.topLeft() + QPoint(109 + 84, 230 + 10);
    m_session.movePointer(date.x(), date.y());
    m_session.click(1);
    // Random=0 shows that the viewer read -1 from that exact byte path and wrote the toggled value
    // back to the same file.
    EXPECT_TRUE(waitUntil([&] { return settingsBytes() == "[Info]\nRandom=0\n"; }, 10s))
        << "the setting was not read as on, or not written back: " << settingsBytes().toStdString();
    EXPECT_EQ(program->state(), QProcess::Running);
    DIR* folder = ::opendir(people.constData());
    ASSERT_NE(folder, nullptr);
    int entries = 0;
    // Every entry except . and .. is counted. The only one expected is the home made above.
    while (const dirent* entry = ::readdir(folder))
        entries += QByteArray(entry->d_name) != "." && QByteArray(entry->d_name) != "..";
    ::closedir(folder);
    EXPECT_EQ(entries, 1) << "a second home beside the real one";
}

// Qt makes $XDG_RUNTIME_DIR where it is missing, relative or not: a relative one became a folder
// wherever the viewer was started.
TEST_F(AphorelWindowTest, RelativeXdgFoldersMakeNothingWhereTheViewerStarts)
{
    QTemporaryDir working;
    ASSERT_TRUE(working.isValid());
    QProcessEnvironment relative;
    // All four XDG folder variables are set to the same relative name.
    for (const char* name : { "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME" })
        relative.insert(QString::fromLatin1(name), QStringLiteral("relative"));
    // The temporary folder is the viewer's working directory, so anything created relative to it
    // would show up there.
    m_session.start(QStringLiteral(APHOREL_PATH), {}, working.path(), relative);
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    QRect geometry;
    ASSERT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)).size() == clientSize; }, 10s));
    const QPoint date = geometry.topLeft() + QPoint(109 + 84, 230 + 10);
    m_session.movePointer(date.x(), date.y());
    m_session.click(1);
    // The setting goes where the home folder says.
    const QString settings = m_session.homeDir() + QStringLiteral("/.config/Aphorel/Aphorel.ini");
    // -1, because this session had no stored setting before the click.
    EXPECT_TRUE(waitUntil([&] { return contentOf(settings) == "[Info]\nRandom=-1\n"; }, 10s));
    // Hidden and system entries are listed too, so no file or folder of any kind may appear.
    EXPECT_EQ(QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(AphorelWindowTest, UnusableSettingsNeverStopTheProgram)
{
    // A folder where the settings file belongs can be neither read nor written, even by root.
    QDir().mkpath(m_session.configDir() + QStringLiteral("/Aphorel/Aphorel.ini"));
    QProcess* program = startAphorel();
    const QString window = waitForMainWindow();
    ASSERT_FALSE(window.isEmpty());
    QRect geometry;
    ASSERT_TRUE(waitUntil([&] { return (geometry = m_session.geometry(window)).size() == clientSize; }, 10s));

    const QPoint date = geometry.topLeft() + QPoint(109 + 84, 230 + 10);
    m_session.movePointer(date.x(), date.y());
    m_session.click(1);
    // A failed write produces no event to wait on, so the test gives the viewer a fixed second to
    // crash or show a box.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(program->state(), QProcess::Running);
    EXPECT_FALSE(m_session.findWindows(mainTitle).isEmpty());
    EXPECT_TRUE(m_session.findWindows(QStringLiteral("Warning!|Error")).isEmpty()) << "a failed write shows nothing";
}

} // namespace aphorel
