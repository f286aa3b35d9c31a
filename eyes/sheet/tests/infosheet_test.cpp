/*
 * Qt Test suite for the info sheet dialog. Each test gets an InfoSheet from makeSheet, which
 * connects the sheet's redraw callback to m_redraws and gives it the recording opener and message
 * box. The test then drives the sheet with simulated tab changes, mouse presses and keys, and
 * checks what those fakes recorded. init clears the recorded state before every test, and cleanup
 * closes any modal window a failed check left open, so no test sees another's URLs, boxes or
 * redraw counts. The order-form tests first move the current directory into a temporary folder
 * with CurrentDirectory, because the button writes order.txt there.
 */
#include "aboutpage.h"
#include "dialogunits.h"
#include "infosheet.h"
#include "openinfosheet.h"
#include "orderform.h"
#include "scrambledtext.h"
#include "sheettemplates.h"
#include "stringtable.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace glowerbox {

namespace {

// Fake DesktopOpener that appends each URL it is asked to open, in call order, and launches
// nothing; the order-form tests compare urls with the expected file URL.
class RecordingOpener final : public DesktopOpener {
public:
    void openUrl(const QUrl& url) override { urls.append(url); }
    QList<QUrl> urls;
};

// Fake MessageBoxShower that keeps the owner, text and caption of every message, so a test can
// check that exactly one error box appeared and which page owned it.
class RecordingMessageBox final : public MessageBoxShower {
public:
    // One recorded message, stored as passed; owner is compared by pointer only.
    struct Shown {
        QWidget* owner;
        QString text;
        QString caption;
    };
    void showMessage(QWidget* owner, const QString& text, const QString& caption) override
    {
        shown.append({ owner, text, caption });
    }
    QList<Shown> shown;
};

// Runs the test's steps with the current directory set to a fresh folder of its own.
class CurrentDirectory {
public:
    // Saves the old current directory before switching, so the destructor restores it even when a
    // failed QVERIFY returns early. The result of setCurrent is ignored, and the failed-create
    // test deletes the folder after entering it.
    explicit CurrentDirectory(const QString& path)
        : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentDirectory() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

// Joins two strings from LoadEyesString, read as Latin-1 in the order of the ids, so storedText(4,
// 3) puts string 4 first. It then turns CRLF into LF to match the line breaks the text boxes
// report.
QString storedText(int first, int second)
{
    QString text = QString::fromLatin1(LoadEyesString(first).data(), LoadEyesString(first).size())
        + QString::fromLatin1(LoadEyesString(second).data(), LoadEyesString(second).size());
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Finds a page control by id through TemplatePage::control. When that control is not a QLabel, it
// returns a marker naming the id, so a failing QCOMPARE shows the bad id instead of crashing on
// null.
QString labelText(QWidget* page, int id)
{
    auto* label = qobject_cast<QLabel*>(static_cast<TemplatePage*>(page)->control(id));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(id);
}

} // namespace

class InfoSheetTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionTabsAndButtons();
    void opensOnTheFirstPageEveryTime();
    void pagesAreMadeWhenFirstShown();
    void aboutPageTexts();
    void pressesRevealTheHiddenLineOnTheFifth_data();
    void pressesRevealTheHiddenLineOnTheFifth();
    void counterSurvivesTabSwitches();
    void reopeningNeedsFivePressesAgain();
    void closingRedrawsOncePerMadePage_data();
    void closingRedrawsOncePerMadePage();
    void textBoxesCanBeReadButNotEdited_data();
    void textBoxesCanBeReadButNotEdited();
    void controlsSitAtTheirTemplatePlaces();
    void orderFormButtonWritesAndOpens();
    void orderFormButtonKeepsAnExistingEntry();
    void orderFormButtonReportsAFailedCreate();

private:
    // Builds an unparented sheet, shows it and waits for it to be exposed. It warns rather than
    // fails because QVERIFY can only be used in functions that return void.
    std::unique_ptr<InfoSheet> makeSheet();
    // One click: a press and a release at the same point. The default point is near the top-left
    // corner of the widget given.
    void press(QWidget* page, Qt::MouseButton button = Qt::LeftButton, QPoint at = { 5, 5 });

    RecordingOpener m_opener;
    RecordingMessageBox m_messageBox;
    // Counts calls to the redraw callback given to the sheet; the closing tests expect one call
    // per page that was made.
    int m_redraws = 0;
};

void InfoSheetTest::init()
{
    m_opener.urls.clear();
    m_messageBox.shown.clear();
    m_redraws = 0;
}

void InfoSheetTest::cleanup()
{
    // A failed check may leave a modal sheet open; close it so the next test starts clean.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

std::unique_ptr<InfoSheet> InfoSheetTest::makeSheet()
{
    // The callback captures this; that is sound only because every sheet is local to a test and
    // dies before the test object.
    auto sheet = std::make_unique<InfoSheet>(nullptr,
                                             SheetServices { [this] { ++m_redraws; }, m_opener, m_messageBox });
    sheet->show();
    if (!QTest::qWaitForWindowExposed(sheet.get()))
        qWarning("the sheet was not exposed");
    return sheet;
}

void InfoSheetTest::press(QWidget* page, Qt::MouseButton button, QPoint at)
{
    QTest::mousePress(page, button, {}, at);
    QTest::mouseRelease(page, button, {}, at);
}

void InfoSheetTest::captionTabsAndButtons()
{
    auto sheet = makeSheet();
    QCOMPARE(sheet->windowTitle(), QStringLiteral("Glowerkin '95"));
    // The tab labels carry leading and trailing spaces, so the comparisons use the exact strings.
    const QStringList expected { QStringLiteral(" About this program "), QStringLiteral(" Distribution "),
                                 QStringLiteral(" Personalize Me !! "), QStringLiteral(" Tumbrix ") };
    QTabWidget* tabs = sheet->tabs();
    QCOMPARE(tabs->count(), expected.size());
    for (int index = 0; index < tabs->count(); ++index)
        QCOMPARE(tabs->tabText(index), expected[index]);

    // The sheet's only button box must offer exactly OK and Cancel.
    auto* buttons = sheet->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

// Through the real entry: each opening is checked, moved to another tab and cancelled.
void InfoSheetTest::opensOnTheFirstPageEveryTime()
{
    QWidget owner;
    owner.show();
    QList<int> openedOn;
    QList<bool> wasModal;
    // A std::function so the lambda can reschedule itself by name. OpenInfoSheet blocks in the
    // dialog's own event loop, so only timers can act while it runs. The lambda polls every 20 ms
    // until the sheet is the active modal widget. It records the tab shown on opening, switches to
    // tab 3 the first time and tab 2 the second, then rejects to end the loop.
    std::function<void()> inspectAndCancel = [&] {
        auto* sheet = qobject_cast<InfoSheet*>(QApplication::activeModalWidget());
        if (!sheet) {
            QTimer::singleShot(20, inspectAndCancel);
            return;
        }
        openedOn.append(sheet->tabs()->currentIndex());
        // The sheet must be modal and parented to the owner passed to OpenInfoSheet.
        wasModal.append(sheet->isModal() && sheet->parentWidget() == &owner);
        sheet->tabs()->setCurrentIndex(openedOn.size() == 1 ? 3 : 2);
        sheet->reject();
    };
    for (int opening = 0; opening < 2; ++opening) {
        // Queued before each blocking call, so the first poll runs inside that opening's event
        // loop.
        QTimer::singleShot(0, inspectAndCancel);
        OpenInfoSheet(&owner, [this] { ++m_redraws; });
    }
    // Both openings start on tab 0, even though the first one was left on tab 3.
    QCOMPARE(openedOn, (QList<int> { 0, 0 }));
    QCOMPARE(wasModal, (QList<bool> { true, true }));
    // Two pages made each time, both reset on cancel.
    QCOMPARE(m_redraws, 4);
}

void InfoSheetTest::pagesAreMadeWhenFirstShown()
{
    auto sheet = makeSheet();
    // Showing the sheet builds only the first tab's page; the other pages stay null until their
    // tab is selected.
    QCOMPARE(sheet->createdPageCount(), 1);
    QVERIFY(qobject_cast<AboutPage*>(sheet->page(SheetPage::About)));
    QVERIFY(!sheet->page(SheetPage::Tumbrix));

    sheet->tabs()->setCurrentIndex(3);
    QWidget* tumbrix = sheet->page(SheetPage::Tumbrix);
    QVERIFY(tumbrix);
    QVERIFY(tumbrix->isVisible());
    QCOMPARE(sheet->createdPageCount(), 2);

    // A round trip away and back must reuse the same widget, so the count stays at 2.
    sheet->tabs()->setCurrentIndex(0);
    sheet->tabs()->setCurrentIndex(3);
    QCOMPARE(sheet->page(SheetPage::Tumbrix), tumbrix);
    QCOMPARE(sheet->createdPageCount(), 2);
}

void InfoSheetTest::aboutPageTexts()
{
    auto sheet = makeSheet();
    QWidget* about = sheet->page(SheetPage::About);
    // Ids 1002, 1003 and 1004 are used as raw numbers; the test compares their texts with fixed
    // strings.
    QCOMPARE(labelText(about, 1002), QStringLiteral("Glowerkin '95"));
    QCOMPARE(labelText(about, ControlId::AboutNotice), QString::fromLatin1(Unscramble(AboutNoticeText.data()).c_str()));
    // The click line holds a single space until it is revealed.
    QCOMPARE(labelText(about, ControlId::AboutClick), QStringLiteral(" "));
    QVERIFY(labelText(about, 1003).startsWith(QStringLiteral("If you enjoyed this program, send me an e-mail at ")));
    QVERIFY(labelText(about, 1003).contains(QStringLiteral("  or  ")));
    QVERIFY(labelText(about, 1004).startsWith(QStringLiteral("For more cool stuff, visit my World-Wide-Web site at ")));
}

void InfoSheetTest::pressesRevealTheHiddenLineOnTheFifth_data()
{
    // Columns: left presses, which count; pairs of right and middle presses and left
    // double-clicks, which must not count; whether presses land on text controls; and whether the
    // line ends up revealed.
    QTest::addColumn<int>("leftPresses");
    QTest::addColumn<int>("otherPresses");
    QTest::addColumn<int>("doubleClicks");
    QTest::addColumn<bool>("onTexts");
    QTest::addColumn<bool>("revealed");

    QTest::newRow("four presses") << 4 << 0 << 0 << false << false;
    QTest::newRow("five presses") << 5 << 0 << 0 << false << true;
    QTest::newRow("six presses") << 6 << 0 << 0 << false << true;
    QTest::newRow("twenty presses") << 20 << 0 << 0 << false << true;
    QTest::newRow("five presses on the texts and icons") << 5 << 0 << 0 << true << true;
    QTest::newRow("four presses and right presses") << 4 << 3 << 0 << false << false;
    QTest::newRow("four presses and a double-click") << 4 << 0 << 1 << false << false;
}

void InfoSheetTest::pressesRevealTheHiddenLineOnTheFifth()
{
    QFETCH(int, leftPresses);
    QFETCH(int, otherPresses);
    QFETCH(int, doubleClicks);
    QFETCH(bool, onTexts);
    QFETCH(bool, revealed);

    auto sheet = makeSheet();
    auto* about = static_cast<AboutPage*>(sheet->page(SheetPage::About));
    // The text expected once the line is revealed, computed the same way the page computes it.
    const QString hidden = QString::fromLatin1(Unscramble(AboutClickText.data()).c_str());
    const QList<int> texts { 1002, ControlId::AboutNotice, 1003, 1004, 1007, 1008 };

    // Presses that must not count come first. If they counted, the line would be revealed before
    // the fifth left press and the check inside the loop would fail.
    for (int i = 0; i < otherPresses; ++i) {
        press(about, Qt::RightButton);
        press(about, Qt::MiddleButton);
    }
    for (int i = 0; i < doubleClicks; ++i)
        QTest::mouseDClick(about, Qt::LeftButton, {}, { 5, 5 });
    for (int i = 0; i < leftPresses; ++i) {
        if (onTexts) {
            // i % texts.size() cycles through the six text ids, so five presses land on five
            // different controls. This shows that presses on child labels still reach the page's
            // counter.
            QWidget* control = about->control(texts[i % texts.size()]);
            press(control, Qt::LeftButton, control->rect().center());
        } else {
            press(about);
        }
        // Only the fifth press may change the line.
        const bool shown = labelText(about, ControlId::AboutClick) == hidden;
        // With twenty presses the line must stay revealed after the fifth, not toggle back.
        QCOMPARE(shown, i + 1 >= 5);
    }
    QCOMPARE(labelText(about, ControlId::AboutClick) == hidden, revealed);
    // pressCount equals the left presses alone, so right, middle and double-click presses added
    // nothing.
    QCOMPARE(about->pressCount(), leftPresses);
}

void InfoSheetTest::counterSurvivesTabSwitches()
{
    auto sheet = makeSheet();
    auto* about = static_cast<AboutPage*>(sheet->page(SheetPage::About));
    const QString hidden = QString::fromLatin1(Unscramble(AboutClickText.data()).c_str());
    // Three presses, then a tab round trip. The fourth press must not reveal the line and the
    // fifth must, so the count was kept and not reset.
    for (int i = 0; i < 3; ++i)
        press(about);
    sheet->tabs()->setCurrentIndex(2);
    sheet->tabs()->setCurrentIndex(0);
    QCOMPARE(sheet->page(SheetPage::About), about);
    press(about);
    QCOMPARE(labelText(about, ControlId::AboutClick), QStringLiteral(" "));
    press(about);
    QCOMPARE(labelText(about, ControlId::AboutClick), hidden);

    // A revealed line stays through a tab switch.
    sheet->tabs()->setCurrentIndex(1);
    sheet->tabs()->setCurrentIndex(0);
    QCOMPARE(labelText(about, ControlId::AboutClick), hidden);
}

void InfoSheetTest::reopeningNeedsFivePressesAgain()
{
    const QString hidden = QString::fromLatin1(Unscramble(AboutClickText.data()).c_str());
    {
        auto sheet = makeSheet();
        for (int i = 0; i < 5; ++i)
            press(sheet->page(SheetPage::About));
        QCOMPARE(labelText(sheet->page(SheetPage::About), ControlId::AboutClick), hidden);
        // Rejecting closes the sheet, and the block destroys it. The next sheet's counter and line
        // must therefore start fresh.
        sheet->reject();
    }
    auto sheet = makeSheet();
    QWidget* about = sheet->page(SheetPage::About);
    QCOMPARE(labelText(about, ControlId::AboutClick), QStringLiteral(" "));
    for (int i = 0; i < 4; ++i)
        press(about);
    QCOMPARE(labelText(about, ControlId::AboutClick), QStringLiteral(" "));
    press(about);
    QCOMPARE(labelText(about, ControlId::AboutClick), hidden);
}

// Passed through the data table as int and cast back in the test.
enum class Closing { CancelButton, EscapeKey, CloseBox, OkButton };

void InfoSheetTest::closingRedrawsOncePerMadePage_data()
{
    QTest::addColumn<QList<int>>("tabsVisited");
    QTest::addColumn<int>("closing");
    QTest::addColumn<int>("redraws");

    const auto cancel = static_cast<int>(Closing::CancelButton);
    // The expected redraws equal the number of distinct pages made. The About page alone gives 1.
    // Tabs {1,2,3} make four pages. Revisits {2,0,2,0} make only About and Personalize, so 2. Tabs
    // {1,3} give 3. OK gives 0 in every case.
    QTest::newRow("cancel at once") << QList<int> {} << cancel << 1;
    QTest::newRow("cancel after every tab") << QList<int> { 1, 2, 3 } << cancel << 4;
    QTest::newRow("cancel after revisits") << QList<int> { 2, 0, 2, 0 } << cancel << 2;
    QTest::newRow("escape after two tabs") << QList<int> { 1, 3 } << static_cast<int>(Closing::EscapeKey) << 3;
    QTest::newRow("close box at once") << QList<int> {} << static_cast<int>(Closing::CloseBox) << 1;
    QTest::newRow("ok at once") << QList<int> {} << static_cast<int>(Closing::OkButton) << 0;
    QTest::newRow("ok after every tab") << QList<int> { 1, 2, 3 } << static_cast<int>(Closing::OkButton) << 0;
}

void InfoSheetTest::closingRedrawsOncePerMadePage()
{
    QFETCH(QList<int>, tabsVisited);
    QFETCH(int, closing);
    QFETCH(int, redraws);

    auto sheet = makeSheet();
    for (int index : tabsVisited)
        sheet->tabs()->setCurrentIndex(index);
    // Switching tabs never triggers a redraw; only closing the sheet does.
    QCOMPARE(m_redraws, 0);

    auto* buttons = sheet->findChild<QDialogButtonBox*>();
    switch (static_cast<Closing>(closing)) {
    case Closing::CancelButton:
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        break;
    case Closing::EscapeKey:
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
        break;
    case Closing::CloseBox:
        // close() stands for the window's close box, which must redraw like Cancel.
        sheet->close();
        break;
    case Closing::OkButton:
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        break;
    }
    // Every way of closing must hide the sheet.
    QVERIFY(!sheet->isVisible());
    QCOMPARE(m_redraws, redraws);
}

void InfoSheetTest::textBoxesCanBeReadButNotEdited_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("boxId");
    QTest::addColumn<QString>("expected");

    // Each row gives the tab to select, the page it makes, the id of its text box and the text
    // expected there.
    QTest::newRow("personalize") << 2 << static_cast<int>(SheetPage::Personalize) << ControlId::PersonalizeText
                                 << storedText(4, 3);
    QTest::newRow("tumbrix") << 3 << static_cast<int>(SheetPage::Tumbrix) << ControlId::TumbrixText << storedText(1, 2);
}

void InfoSheetTest::textBoxesCanBeReadButNotEdited()
{
    QFETCH(int, tab);
    QFETCH(int, page);
    QFETCH(int, boxId);
    QFETCH(QString, expected);

    auto sheet = makeSheet();
    sheet->tabs()->setCurrentIndex(tab);
    auto* templatePage = static_cast<TemplatePage*>(sheet->page(static_cast<SheetPage>(page)));
    auto* box = qobject_cast<QPlainTextEdit*>(templatePage->control(boxId));
    QVERIFY(box);
    QCOMPARE(box->toPlainText(), expected);
    QVERIFY(box->isReadOnly());

    // Typing, Backspace and Delete on the focused box must leave its text unchanged.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("typed"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->toPlainText(), expected);

    // Read-only must still allow keyboard selection. Ctrl+A selects every character, and Ctrl+Home
    // followed by Shift+End selects the first line.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->textCursor().selectedText().size(), expected.size());
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(box->textCursor().hasSelection());

    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The texts are longer than their boxes: scrolling is what shows the rest.
    QVERIFY(box->verticalScrollBar()->maximum() > 0);
}

void InfoSheetTest::controlsSitAtTheirTemplatePlaces()
{
    auto sheet = makeSheet();
    // Visits tabs 1 to 3 so all four pages exist before their layouts are checked.
    for (int index = 1; index < 4; ++index)
        sheet->tabs()->setCurrentIndex(index);
    // Converts template units into pixels with the dialog font. Page sizes and control positions
    // must equal the converted template values.
    const DialogUnits units(DialogUnits::dialogFont());

    struct Place {
        SheetPage page;
        SheetTemplate layout;
    };
    for (const Place place : { Place { SheetPage::About, SheetTemplate::About },
                               Place { SheetPage::Distribution, SheetTemplate::Distribution },
                               Place { SheetPage::Personalize, SheetTemplate::Personalize },
                               Place { SheetPage::Tumbrix, SheetTemplate::Tumbrix } }) {
        QWidget* page = sheet->page(place.page);
        const DialogTemplate layout = LoadDialogTemplate(place.layout);
        QCOMPARE(page->size(), units.toPixels(layout.width, layout.height));
        // Direct children are matched with template controls by index. The counts must therefore
        // be equal, and the children must be in template order.
        const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), static_cast<qsizetype>(layout.controls.size()));
        for (std::size_t i = 0; i < layout.controls.size(); ++i) {
            const DialogControl& control = layout.controls[i];
            const QRect expected = units.toPixels(control.x, control.y, control.width, control.height);
            QWidget* widget = controls[static_cast<qsizetype>(i)];
            QCOMPARE(widget->pos(), expected.topLeft());
            switch (control.kind) {
            case ControlKind::Icon: {
                const QPixmap pixmap = qobject_cast<QLabel*>(widget)->pixmap();
                QCOMPARE(pixmap.size(), QSize(32, 32));
                break;
            }
            case ControlKind::SunkenPicture: {
                auto* label = qobject_cast<QLabel*>(widget);
                // The Monster image is 192 by 220 and any other image is 197 by 126. The sunken
                // frame adds one pixel on each side, hence the extra 2 by 2.
                const QSize bitmap = control.image == ImageId::Monster ? QSize(192, 220) : QSize(197, 126);
                QCOMPARE(label->pixmap().size(), bitmap);
                QCOMPARE(label->frameShadow(), QFrame::Sunken);
                QCOMPARE(label->size(), bitmap + QSize(2, 2));
                break;
            }
            case ControlKind::CentredText:
            case ControlKind::LeftText: {
                // A text may take more lines than its place holds, never fewer, and only
                // down into free space.
                auto* label = qobject_cast<QLabel*>(widget);
                QCOMPARE(widget->width(), expected.width());
                QVERIFY(widget->height() >= expected.height());
                QVERIFY(widget->height() >= label->heightForWidth(widget->width()));
                for (QWidget* other : controls) {
                    if (other != widget)
                        QVERIFY2(!widget->geometry().intersects(other->geometry()), qPrintable(label->text()));
                }
                break;
            }
            case ControlKind::TextBox:
            case ControlKind::DefaultButton:
                // Text boxes and the default button keep exactly their template size.
                QCOMPARE(widget->size(), expected.size());
                break;
            }
        }
    }
}

void InfoSheetTest::orderFormButtonWritesAndOpens()
{
    // The temporary folder is declared before CurrentDirectory, so the old directory is restored
    // before the folder is deleted.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    CurrentDirectory current(folder.path());

    auto sheet = makeSheet();
    sheet->tabs()->setCurrentIndex(2);
    auto* page = static_cast<TemplatePage*>(sheet->page(SheetPage::Personalize));
    auto* button = qobject_cast<QPushButton*>(page->control(ControlId::ViewOrderForm));
    QVERIFY(button);
    // The ampersand marks the mnemonic; the check uses the raw text.
    QCOMPARE(button->text(), QStringLiteral("&View Order Form!"));

    QTest::mouseClick(button, Qt::LeftButton);
    // The press writes order.txt in the current directory. The opener must receive exactly one
    // absolute local file URL to it, and no error box may appear.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("order.txt"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file holds exactly the bytes BuildOrderForm returns.
    QCOMPARE(written.readAll(), QByteArray::fromStdString(BuildOrderForm()));
    written.close();
    QCOMPARE(m_opener.urls, (QList<QUrl> { QUrl::fromLocalFile(path) }));
    QVERIFY(m_opener.urls.first().isLocalFile());
    QVERIFY(QDir::isAbsolutePath(m_opener.urls.first().toLocalFile()));
    QVERIFY(m_messageBox.shown.isEmpty());

    // The user fills it in; the next press opens their copy untouched.
    QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write("filled in");
    written.close();
    button->setFocus();
    // Space on the focused button is a second press. It must open the existing file again and
    // leave the user's text unchanged.
    QTest::keyClick(button, Qt::Key_Space);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("filled in"));
    QCOMPARE(m_opener.urls.size(), 2);
    QCOMPARE(m_opener.urls.last(), QUrl::fromLocalFile(path));
    // Neither outcome closes the sheet.
    QVERIFY(sheet->isVisible());
}

void InfoSheetTest::orderFormButtonKeepsAnExistingEntry()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // order.txt is a symbolic link to a name that does not exist. The press must not create
    // "nowhere" through the link.
    QVERIFY(QFile::link(QStringLiteral("nowhere"), QDir(folder.path()).filePath("order.txt")));
    CurrentDirectory current(folder.path());

    auto sheet = makeSheet();
    sheet->tabs()->setCurrentIndex(2);
    auto* page = static_cast<TemplatePage*>(sheet->page(SheetPage::Personalize));
    QTest::mouseClick(qobject_cast<QPushButton*>(page->control(ControlId::ViewOrderForm)), Qt::LeftButton);
    QVERIFY(!QFile::exists(QDir(folder.path()).filePath(QStringLiteral("nowhere"))));
    // The link itself must still stand after the press.
    QVERIFY(QFileInfo(QDir(folder.path()).filePath("order.txt")).isSymLink());
    // A link is not the user's form, wherever it leads: the box, and nothing is opened.
    QVERIFY(m_opener.urls.isEmpty());
    QCOMPARE(m_messageBox.shown.size(), 1);
    QCOMPARE(m_messageBox.shown.first().text, QStringLiteral("Error !!! Could not display the Order Form !!!"));
    QVERIFY(sheet->isVisible());
}

// The current directory is gone: no one, not even the superuser, can create a file in it.
void InfoSheetTest::orderFormButtonReportsAFailedCreate()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Makes a folder, enters it and then removes it, so the current directory no longer exists
    // when the button is pressed.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("gone")));
    const QString gone = QDir(folder.path()).filePath(QStringLiteral("gone"));
    CurrentDirectory current(gone);
    QVERIFY(QDir(folder.path()).rmdir(QStringLiteral("gone")));

    auto sheet = makeSheet();
    sheet->tabs()->setCurrentIndex(2);
    auto* page = static_cast<TemplatePage*>(sheet->page(SheetPage::Personalize));
    QTest::mouseClick(qobject_cast<QPushButton*>(page->control(ControlId::ViewOrderForm)), Qt::LeftButton);

    QCOMPARE(m_messageBox.shown.size(), 1);
    QCOMPARE(m_messageBox.shown.first().text, QStringLiteral("Error !!! Could not display the Order Form !!!"));
    QCOMPARE(m_messageBox.shown.first().caption, QStringLiteral("Glowerkin '95"));
    // The error box is owned by the page that holds the button, and its caption is the sheet's
    // title.
    QCOMPARE(m_messageBox.shown.first().owner, page);
    QVERIFY(m_opener.urls.isEmpty());
    QVERIFY(sheet->isVisible());
}

} // namespace glowerbox

// QTEST_MAIN creates the QApplication that the widgets need. The moc include is required because
// the Q_OBJECT class is defined in this file.
QTEST_MAIN(glowerbox::InfoSheetTest)
#include "infosheet_test.moc"
