/*
 * Tests the quotation window by building it over fake services, loading it on a chosen day, and
 * checking its labels, date caption, selection state, stored random setting and message boxes. The
 * fixture sets the fake calendar's day before it constructs and loads the window, so Load sees
 * that day. A left click on the date label toggles random mode and hands the new value to a write
 * queue that writes off the window's thread, so tests poll the fake store instead of reading it
 * straight after a click. Hover frames, bar button releases and hit testing are driven by
 * synthetic mouse and activation events sent straight to widgets.
 */
#include "frmquote.h"

#include "barbutton.h"
#include "fakeservices.h"
#include "hoverframe.h"
#include "quotebuildsettings.h"
#include "settingwritequeue.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace aphorel {

namespace {

// Expected second label when a quotation number has no stored text; it is built from the build
// setting, so it follows whatever contact value the build carries.
const QString errorText = QStringLiteral("An error has occured. Please report to: ")
    + QString::fromUtf8(BuildSettings::ContactEmail);

// m_window is declared after m_fakes, so it is destroyed first, and any write the window still
// pushes while it is torn down reaches a fake store that is still alive.
class frmQuoteTest : public testing::Test {
protected:
    // A loaded window on the given day.
    frmQuote& loadedOn(QDate today)
    {
        // Set before construction, because Load reads the calendar to pick today's quotation and
        // the month for the caption.
        m_fakes.calendar.setToday(today);
        m_window = std::make_unique<frmQuote>(m_fakes.services());
        m_window->Load();
        return *m_window;
    }
    QStringList quoteLabels() const
    {
        // Labels 0, 1 and 2 hold the topic, the quotation text and its author, in the order the
        // tests compare them.
        return { m_window->Label1(0)->text(), m_window->Label1(1)->text(), m_window->Label1(2)->text() };
    }
    // The value under section Info, key Random of the Aphorel store, or nullopt when nothing has
    // been stored there.
    std::optional<QString> storedRandom() const { return m_fakes.settingsStore.value("Aphorel", "Info", "Random"); }
    // The write queue writes off the window's thread: its writes are waited for.
    bool waitForWrites(qsizetype count) const
    {
        // Counts every write the fake store has recorded, failed and busy tries included. It
        // processes events while polling and gives up after 5000 ms, returning false, so a stalled
        // queue fails the test instead of hanging it.
        return QTest::qWaitFor([&] { return m_fakes.settingsStore.writes().size() >= count; }, 5000);
    }
    int shownFrames() const
    {
        int shown = 0;
        // Uses isHidden rather than isVisible because the window is never shown in these tests, so
        // isVisible would be false for every frame.
        for (int index = 0; index < frmQuote::BarButtonCount; ++index)
            shown += m_window->Box(index)->isHidden() ? 0 : 1;
        return shown;
    }
    void moveOver(QWidget* widget, QPoint at = QPoint(3, 3))
    {
        // The event goes to the given widget directly, with no button held, so it reaches that
        // widget whatever lies above it. The global position is mapped from the local point.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // Left press and release at (20, 5), well inside the date label.
    void clickDate() { QTest::mouseClick(m_window->TheDate(), Qt::LeftButton, {}, QPoint(20, 5)); }

    FakeServices m_fakes;
    std::unique_ptr<frmQuote> m_window;
};

} // namespace

// One row of the expected layout: the bar index, its caption text and its rectangle in window
// coordinates.
struct BarPlace {
    int index;
    const char* caption;
    QRect place;
};

TEST_F(frmQuoteTest, BarIsLaidOutAsDesigned)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    // Rows are listed in screen order, not index order: Help (index 7) is third on the top row and
    // About (index 1) fourth.
    const BarPlace expected[] = {
        { 0, "Close", { 16, 204, 88, 21 } },  { 2, "Copy", { 105, 204, 88, 21 } }, { 7, "Help", { 194, 204, 88, 21 } },
        { 1, "About", { 283, 204, 88, 21 } }, { 3, "<<", { 16, 228, 43, 21 } },    { 4, "<", { 60, 228, 44, 21 } },
        { 5, ">", { 282, 228, 43, 21 } },     { 6, ">>", { 326, 228, 44, 21 } },
    };
    for (const BarPlace& button : expected) {
        SCOPED_TRACE(button.caption);
        EXPECT_EQ(window.pic(button.index)->geometry(), button.place);
        EXPECT_EQ(window.lblCaption(button.index)->text(), button.caption);
        // Each caption spans its button's full width, 2 px down and 17 px high. Each frame is
        // inset 1 px and is 1 px narrower: Close is 88 wide, so its frame is (1, 1, 87, 20).
        EXPECT_EQ(window.lblCaption(button.index)->geometry(), QRect(0, 2, button.place.width(), 17));
        EXPECT_EQ(window.Box(button.index)->geometry(), QRect(1, 1, button.place.width() - 1, 20));
    }
    // The room between "<" and ">", one pixel clear of "<".
    EXPECT_EQ(window.TheDate()->geometry(), QRect(105, 230, 177, 25));
    EXPECT_EQ(window.Picture1()->geometry(), QRect(16, 16, 354, 185));
    // right() + 1 is x + width: About gives 283 + 88 = 371 and ">>" gives 326 + 44 = 370, so the
    // two rows end one pixel apart.
    EXPECT_EQ(window.pic(1)->geometry().right() + 1, 371) << "top row ends at 371";
    EXPECT_EQ(window.pic(6)->geometry().right() + 1, 370) << "bottom row ends at 370";
    EXPECT_EQ(window.size(), QSize(385, 263));
    // No frame shows until the pointer moves over a button.
    EXPECT_EQ(shownFrames(), 0);
    EXPECT_EQ(window.windowTitle(), "Kestrova Aphorel  ");
}

TEST_F(frmQuoteTest, LoadShowsTodaysQuotationUnderItsDate)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    EXPECT_EQ(quoteLabels(),
              QStringList(
                  { "Consistency", "A foolish consistency is the hobgoblin of little minds.", "Ralph Waldo Emerson" }));
    EXPECT_EQ(window.TheDate()->text(), "Quote for March 14");
    // On March 14 the current and today's quotation are both number 14, and March gives a last day
    // of 31.
    EXPECT_EQ(window.selection().CurrentQuote(), 14);
    EXPECT_EQ(window.selection().TodayQuote(), 14);
    EXPECT_EQ(window.selection().LastDay(), 31);
    EXPECT_EQ(window.FindLastDay(), 31);
    EXPECT_TRUE(m_fakes.messageBoxes.boxes().isEmpty());
}

// One LoadQuote call: the day the window is loaded on, the number requested, the expected topic,
// and the expected date caption.
struct LoadCase {
    const char* name;
    QDate today;
    int number;
    const char* topic; // nullptr: the error texts
    const char* caption;
};

class LoadQuoteTest : public frmQuoteTest, public testing::WithParamInterface<LoadCase> { };

TEST_P(LoadQuoteTest, ShowsTheTextsAndDatesTheCaption)
{
    const LoadCase& row = GetParam();
    frmQuote& window = loadedOn(row.today);
    // LoadQuote takes a 16-bit number, so the case's int is narrowed first.
    const std::int16_t requested = static_cast<std::int16_t>(row.number);
    window.LoadQuote(requested);
    if (row.topic) {
        EXPECT_EQ(window.Label1(0)->text(), row.topic);
    } else {
        EXPECT_EQ(quoteLabels(), QStringList({ "Error", errorText, "" }));
    }
    EXPECT_EQ(window.selection().CurrentQuote(), row.number);
    EXPECT_EQ(window.TheDate()->text(), row.caption);
}

// As the rows show, numbers up to 32 have stored texts and 33 or more fail. The caption shows the
// number as the day even past the month's end (April 31) or at 0. Above 31 it shows the number
// minus 31: 32 gives April 1, 40 gives July 9 and 60 gives May 29.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LoadQuoteTest,
    testing::Values(LoadCase { "FirstInMarch", { 2025, 3, 14 }, 1, "Action", "Quote for March 1" },
                    LoadCase { "ThirtyOneInAThirtyDayMonth", { 2025, 4, 10 }, 31, "Beauty", "Quote for April 31" },
                    LoadCase { "LastStored", { 2025, 4, 10 }, 32, "Brevity", "Quote for April 1" },
                    LoadCase { "BeyondTheStore", { 2025, 3, 14 }, 33, nullptr, "Quote for March 2" },
                    LoadCase { "MonthOfTheDateNotOfTheNumber", { 2025, 7, 1 }, 40, nullptr, "Quote for July 9" },
                    LoadCase { "Zero", { 2025, 3, 14 }, 0, nullptr, "Quote for March 0" },
                    LoadCase { "LeapDayNumber", { 2024, 5, 1 }, 60, nullptr, "Quote for May 29" }),
    [](const auto& row) { return std::string(row.param.name); });

// LoadQuote itself leaves the selection alone (the commands catch up with the date first) and
// takes the month's name from the date of the moment.
TEST_F(frmQuoteTest, LoadQuoteKeepsTheSelectionButNamesTheNewMonth)
{
    // The window loads on January 31 and then the calendar moves to February 1. nextTarget after
    // 31 gives 1, while today's quotation and the last day keep January's values.
    frmQuote& window = loadedOn({ 2025, 1, 31 });
    m_fakes.calendar.setToday({ 2025, 2, 1 });
    window.LoadQuote(window.selection().nextTarget());
    EXPECT_EQ(window.selection().TodayQuote(), 31);
    EXPECT_EQ(window.selection().LastDay(), 31);
    EXPECT_EQ(window.selection().CurrentQuote(), 1);
    EXPECT_EQ(window.TheDate()->text(), "Quote for February 1");
}

// The error texts from number 33 are replaced in full by number 2's three texts, with no error
// text left behind.
TEST_F(frmQuoteTest, AFailedLoadIsReplacedByTheNextGoodOne)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    window.LoadQuote(33);
    window.LoadQuote(2);
    EXPECT_EQ(quoteLabels(),
              QStringList({ "Truth",
                            "Truth is stranger than fiction, but it is because Fiction is obliged to stick to "
                            "possibilities; Truth isn't.",
                            "Mark Twain" }));
}

TEST_F(frmQuoteTest, CaretsInStoredTextsShowAsDoubleQuotes)
{
    // Answers id 5 with markup and id 1005 with carets. These are the topic and text ids that
    // quotation 5 reads, as the expected labels show, and every other id gives "x".
    class QuotingResources : public StringResources {
    public:
        QString text(std::int16_t id) const override
        {
            return id == 1005 ? "He said ^hello^." : id == 5 ? "<b>Bold</b> & co" : QString("x");
        }
    } resources;
    PlatformServices services = m_fakes.services();
    // Every service comes from the fakes except the string resources. The window is not loaded, so
    // only the LoadQuote call fills the labels.
    frmQuote window(PlatformServices { services.calendar, services.clipboard, services.clock, services.desktopOpener,
                                       services.instanceGuard, services.messageBoxes, services.programControl,
                                       services.randomSource, services.settingsStore, resources,
                                       services.windowFinder });
    window.LoadQuote(5);
    EXPECT_EQ(window.Label1(1)->text(), "He said \"hello\".");
    // Because of plain text, the tags in id 5's text show as typed rather than turning into bold.
    EXPECT_EQ(window.Label1(0)->textFormat(), Qt::PlainText) << "texts are never read as markup";
}

TEST_F(frmQuoteTest, OtherFailuresOfALookupLeaveTheLabelAndLetTheRestRun)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    // 1002 is the text id of quotation 2. Its failure leaves March 14's text in the second label,
    // while the topic, author, selection and caption still move to 2.
    m_fakes.stringResources.failWith(1002, Failure::OutOfMemory);
    window.LoadQuote(2);
    EXPECT_EQ(quoteLabels(),
              QStringList({ "Truth", "A foolish consistency is the hobgoblin of little minds.", "Mark Twain" }));
    EXPECT_EQ(window.selection().CurrentQuote(), 2);
    EXPECT_EQ(window.TheDate()->text(), "Quote for March 2");
    EXPECT_TRUE(m_fakes.messageBoxes.boxes().isEmpty());
}

TEST_F(frmQuoteTest, RandomModeShowsAPickAndLeavesTheCaption)
{
    // "-1" starts the window in random mode. The two draws 0.5 and 0.999 give quotations 16 and
    // 30.
    m_fakes.settingsStore.setValue("Aphorel", "Info", "Random", "-1");
    m_fakes.randomSource.setValues({ 0.5f, 0.999f });
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    EXPECT_EQ(window.TheDate()->text(), "Random Quotes");
    EXPECT_EQ(window.selection().CurrentQuote(), 16);
    EXPECT_EQ(window.Label1(0)->text(), "Patriotism");

    // In random mode the requested number is ignored: the second draw picks 30, and today's
    // quotation stays 14.
    const std::int16_t requested = 3;
    window.LoadQuote(requested);
    EXPECT_EQ(window.selection().CurrentQuote(), 30);
    EXPECT_EQ(window.Label1(0)->text(), "Books");
    EXPECT_EQ(window.TheDate()->text(), "Random Quotes");
    EXPECT_EQ(window.selection().TodayQuote(), 14);
    EXPECT_GE(m_fakes.randomSource.reseeds(), 2) << "reseeded on every load";
}

TEST_F(frmQuoteTest, EveryLoadReseedsButOnlyRandomModeDraws)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    window.LoadQuote(5);
    // Load and LoadQuote reseed once each, and outside random mode neither of them draws.
    EXPECT_EQ(m_fakes.randomSource.reseeds(), 2);
    EXPECT_EQ(m_fakes.randomSource.draws(), 0);
}

// A stored Random value, and whether the window should start in random mode from it.
struct StoredSettingCase {
    const char* name;
    const char* stored;
    bool random;
};

class StoredSettingTest : public frmQuoteTest, public testing::WithParamInterface<StoredSettingCase> { };

TEST_P(StoredSettingTest, StartsInTheStoredMode)
{
    m_fakes.settingsStore.setValue("Aphorel", "Info", "Random", GetParam().stored);
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    EXPECT_EQ(window.selection().isRandom(), GetParam().random);
    EXPECT_EQ(window.TheDate()->text(), GetParam().random ? "Random Quotes" : "Quote for March 14");
    EXPECT_TRUE(m_fakes.messageBoxes.boxes().isEmpty());
}

// As the rows show, "-1", "True" and any other number read as random mode on, while "0" and
// "false" read as off.
INSTANTIATE_TEST_SUITE_P(Values, StoredSettingTest,
                         testing::Values(StoredSettingCase { "MinusOne", "-1", true },
                                         StoredSettingCase { "Zero", "0", false },
                                         StoredSettingCase { "True", "True", true },
                                         StoredSettingCase { "False", "false", false },
                                         StoredSettingCase { "AnyOtherNumber", "2", true }),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(frmQuoteTest, AStoredWordThatIsNoTruthValueEndsTheLoadAfterTwoBoxes)
{
    // "yes" is not a truth value, so reading it raises the two stop boxes and the load stops at
    // that step.
    m_fakes.settingsStore.setValue("Aphorel", "Info", "Random", "yes");
    frmQuote& window = loadedOn({ 2025, 3, 14 });

    ASSERT_EQ(m_fakes.messageBoxes.boxes().size(), 2);
    const auto& warning = m_fakes.messageBoxes.boxes()[0];
    EXPECT_EQ(warning.title, "Warning!");
    EXPECT_EQ(warning.style, MessageBoxStyle::Stop);
    EXPECT_EQ(warning.text,
              "An internal error has occured. Please close all programs and restart this program.\r13\rType mismatch");
    const auto& error = m_fakes.messageBoxes.boxes()[1];
    EXPECT_EQ(error.title, "Error");
    EXPECT_EQ(error.style, MessageBoxStyle::Stop);
    EXPECT_EQ(error.text, "An unexpected error has occured. Please restart this program.");

    // Nothing after the failed step ran: no quotation, no caption, random mode off.
    EXPECT_EQ(quoteLabels(), QStringList({ "Aphorel", "", "" }));
    EXPECT_EQ(window.TheDate()->text(), "");
    EXPECT_EQ(window.windowTitle(), "Aphorel") << "the initial caption, not the loaded one";
    EXPECT_FALSE(window.selection().isRandom());
    EXPECT_EQ(storedRandom(), "yes") << "the stored value stays until the next click";

    // One click switches random mode on and stores a value the next start reads.
    clickDate();
    // The failed load left random mode off, so this click turns it on and stores "-1", which
    // replaces the unreadable "yes".
    EXPECT_TRUE(waitForWrites(1));
    EXPECT_EQ(storedRandom(), "-1");
    EXPECT_EQ(window.TheDate()->text(), "Random Quotes");
}

TEST_F(frmQuoteTest, AFailureTheReporterDoesNotListIsPassedOver)
{
    // A read that fails with a file access failure raises no box. The load goes on with random
    // mode off and shows today's quotation.
    m_fakes.settingsStore.failReadsWith(Failure::FileAccess);
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    EXPECT_TRUE(m_fakes.messageBoxes.boxes().isEmpty());
    EXPECT_EQ(window.Label1(0)->text(), "Consistency");
    EXPECT_EQ(window.TheDate()->text(), "Quote for March 14");
    EXPECT_EQ(window.windowTitle(), "Kestrova Aphorel  ");
}

TEST_F(frmQuoteTest, ClicksOnTheDateToggleRandomModeAndStoreIt)
{
    // This draw gives 30, even though February 2023 has only 28 days.
    m_fakes.randomSource.setValues({ 29.5f / 30 });
    frmQuote& window = loadedOn({ 2023, 2, 14 });
    EXPECT_EQ(storedRandom(), std::nullopt);

    clickDate();
    EXPECT_TRUE(window.selection().isRandom());
    EXPECT_EQ(window.TheDate()->text(), "Random Quotes");
    EXPECT_EQ(window.Label1(0)->text(), "Consistency") << "the quotation on show stays";
    EXPECT_TRUE(waitForWrites(1));
    EXPECT_EQ(storedRandom(), "-1");

    // In random mode the next target is a draw, not the day after 14.
    window.LoadQuote(window.selection().nextTarget());
    EXPECT_EQ(window.selection().CurrentQuote(), 30);

    // Turning random mode off keeps the drawn quotation, and the caption shows its number as a
    // day: February 30.
    clickDate();
    EXPECT_FALSE(window.selection().isRandom());
    EXPECT_EQ(window.selection().CurrentQuote(), 30);
    EXPECT_EQ(window.TheDate()->text(), "Quote for February 30");
    EXPECT_TRUE(waitForWrites(2));
    EXPECT_EQ(storedRandom(), "0");
    // writes() lists every try in order, so both clicks' values show here.
    EXPECT_EQ(m_fakes.settingsStore.writes(), QStringList({ "-1", "0" }));
}

TEST_F(frmQuoteTest, OnlyALeftClickOnTheDateToggles)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    QTest::mouseClick(window.TheDate(), Qt::RightButton, {}, QPoint(20, 5));
    QTest::mouseClick(window.TheDate(), Qt::MiddleButton, {}, QPoint(20, 5));
    EXPECT_FALSE(window.selection().isRandom());
    EXPECT_TRUE(m_fakes.settingsStore.writes().isEmpty());
}

// The failed write is still recorded as a try. Neither a box nor a change back to the old mode
// follows.
TEST_F(frmQuoteTest, AFailedWriteKeepsTheNewMode)
{
    m_fakes.settingsStore.failWritesWith(Failure::FileAccess);
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    clickDate();
    EXPECT_TRUE(window.selection().isRandom());
    EXPECT_TRUE(waitForWrites(1));
    EXPECT_EQ(m_fakes.settingsStore.writes(), QStringList({ "-1" }));
    EXPECT_TRUE(m_fakes.messageBoxes.boxes().isEmpty());
}

// While another program holds the store, a click changes the mode on screen at once and the
// window goes on (each click once waited about a second for the store); the write is tried
// again off the window's thread, and of several quick clicks only the mode chosen last is stored.
TEST_F(frmQuoteTest, ClicksWhileTheStoreIsBusyStoreTheModeChosenLast)
{
    // While the store is busy, writes are tried and recorded but not stored. stored() lists only
    // the writes that got through.
    m_fakes.settingsStore.setBusy(true);
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    clickDate();
    EXPECT_EQ(window.TheDate()->text(), "Random Quotes");
    clickDate();
    EXPECT_EQ(window.TheDate()->text(), "Quote for March 14");
    clickDate();
    EXPECT_EQ(window.TheDate()->text(), "Random Quotes");
    EXPECT_TRUE(waitForWrites(1));
    // Only the first try is checked, because later retries may carry "-1" again.
    EXPECT_EQ(m_fakes.settingsStore.writes().mid(0, 1), QStringList { "-1" }) << "the first click tried at once";
    EXPECT_TRUE(m_fakes.settingsStore.stored().isEmpty());

    m_fakes.settingsStore.setBusy(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_fakes.settingsStore.stored().isEmpty(); }, 5000));
    // The extra wait lets any older value that is still queued land, so storing only "-1" shows
    // that the superseded "0" was dropped.
    QTest::qWait(100);
    EXPECT_EQ(m_fakes.settingsStore.stored(), QStringList { "-1" });
    EXPECT_EQ(storedRandom(), "-1");
}

// A store busy past the writer's patience: the write is given up as a failed one, and the mode
// holds for this run.
TEST_F(frmQuoteTest, AStoreBusyPastThePatienceIsGivenUp)
{
    m_fakes.settingsStore.setBusy(true);
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    clickDate();
    // Waits through the whole patience plus a 500 ms margin, so the queue has had time to retry
    // and then give up.
    QTest::qWait(static_cast<int>(SettingWriteQueue::Patience.count()) + 500);
    const qsizetype tries = m_fakes.settingsStore.writes().size();
    EXPECT_GT(tries, 1) << "never tried again";
    QTest::qWait(200);
    EXPECT_EQ(m_fakes.settingsStore.writes().size(), tries) << "still trying past the patience";

    // Freeing the store after the queue gave up stores nothing, because the write is not tried
    // again.
    m_fakes.settingsStore.setBusy(false);
    QTest::qWait(100);
    EXPECT_TRUE(m_fakes.settingsStore.stored().isEmpty());
    EXPECT_TRUE(window.selection().isRandom());
    EXPECT_TRUE(m_fakes.messageBoxes.boxes().isEmpty());
}

// The program ends while a write waits for a busy store: it is tried for up to the patience
// once more, stored once the store is free, and dropped if it never is.
TEST_F(frmQuoteTest, AWriteWaitingAtTheEndWaitsForTheStore)
{
    m_fakes.settingsStore.setBusy(true);
    loadedOn({ 2025, 3, 14 });
    clickDate();
    // Frees the store after 30% of the patience, while the window's destruction below is still
    // waiting for it.
    std::thread freeing([this] {
        std::this_thread::sleep_for(SettingWriteQueue::Patience * 3 / 10);
        m_fakes.settingsStore.setBusy(false);
    });
    // Destroying the window blocks until the waiting write is stored or given up. That is why
    // joining afterwards finds "-1" stored.
    m_window.reset();
    freeing.join();
    EXPECT_EQ(m_fakes.settingsStore.stored(), QStringList { "-1" });

    // The store now holds "-1", so the second window starts in random mode and its click queues
    // "0". The store stays busy throughout, so "0" is never stored.
    m_fakes.settingsStore.setBusy(true);
    loadedOn({ 2025, 3, 14 });
    clickDate();
    // At least two tries, the one made at once and a retry, before the window is destroyed.
    ASSERT_TRUE(waitForWrites(2));
    const qsizetype tries = m_fakes.settingsStore.writes().size();
    m_window.reset();
    EXPECT_GT(m_fakes.settingsStore.writes().size(), tries + 1) << "not tried again at the end";
    EXPECT_EQ(m_fakes.settingsStore.stored(), QStringList { "-1" }) << "the waiting \"0\" was stored";
}

TEST_F(frmQuoteTest, HoverFramesFollowThePointer)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    moveOver(window.pic(0));
    EXPECT_FALSE(window.Box(0)->isHidden());
    EXPECT_EQ(shownFrames(), 1);

    moveOver(window.pic(2));
    EXPECT_TRUE(window.Box(0)->isHidden()) << "Close's frame goes when the pointer reaches Copy";
    EXPECT_FALSE(window.Box(2)->isHidden());
    moveOver(window.pic(2), QPoint(40, 10));
    EXPECT_FALSE(window.Box(2)->isHidden());
    EXPECT_EQ(shownFrames(), 1);

    // Close spans x 16 to 103 and Copy starts at 105, so (104, 210) is over neither button, only
    // the window.
    moveOver(&window, QPoint(104, 210)); // the gap between Close and Copy
    EXPECT_EQ(shownFrames(), 0);

    // Moving from a button onto the quotation panel or the date label clears its frame, as moving
    // into the gap does.
    for (QWidget* elsewhere : std::initializer_list<QWidget*> { window.Picture1(), window.TheDate() }) {
        moveOver(window.pic(5));
        EXPECT_EQ(shownFrames(), 1);
        moveOver(elsewhere);
        EXPECT_EQ(shownFrames(), 0);
    }
}

TEST_F(frmQuoteTest, ReleasingAnyMouseButtonOnABarButtonAsksForItsCommand)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    // Any mouse button releases the command. The signal carries the bar index, not the position on
    // the screen.
    QSignalSpy released(&window, &frmQuote::barButtonReleased);
    QTest::mouseClick(window.pic(2), Qt::LeftButton, {}, QPoint(40, 10));
    QTest::mouseClick(window.pic(5), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(window.pic(7), Qt::MiddleButton, {}, QPoint(5, 5));
    ASSERT_EQ(released.size(), 3);
    EXPECT_EQ(released[0][0].toInt(), 2);
    EXPECT_EQ(released[1][0].toInt(), 5);
    EXPECT_EQ(released[2][0].toInt(), 7);
}

TEST_F(frmQuoteTest, LabelsAndFramesPassThePointerToTheirButtonOrPanel)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    // What the window finds under the pointer is what gets its events.
    EXPECT_EQ(window.childAt(60, 210), window.pic(0)) << "over Close's caption";
    // The frame's corner at (1, 1) inside Close, placed at (16, 204), is (17, 205) in the window.
    EXPECT_EQ(window.childAt(17, 205), window.pic(0)) << "over Close's frame line";
    // The panel itself is found over the quotation, not the labels drawn on it.
    EXPECT_EQ(window.childAt(100, 80), window.Picture1()) << "over the quotation";
    EXPECT_EQ(window.childAt(104, 210), nullptr) << "the gap belongs to the window";
}

TEST_F(frmQuoteTest, LosingActivationClearsTheFrames)
{
    frmQuote& window = loadedOn({ 2025, 3, 14 });
    moveOver(window.pic(1));
    ASSERT_EQ(shownFrames(), 1);
    // A bare activation change is enough to clear the frames. No real focus change is needed.
    QEvent deactivate(QEvent::ActivationChange);
    QApplication::sendEvent(&window, &deactivate);
    EXPECT_EQ(shownFrames(), 0);
}

} // namespace aphorel
