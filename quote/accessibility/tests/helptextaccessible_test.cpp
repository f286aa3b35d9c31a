#include "accessiblefactory.h"
#include "helptext.h"
#include "helpviewer.h"
#include "recordingmessageboxes.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

// The help page as a screen reader reads it: a read-only document, a laid-out line at a time
// from the caret, the caret at the start of the topic opened and moved by the arrow keys.

namespace aphorel {

namespace {

class HelpTextAccessibleTest : public testing::Test {
protected:
    void open(const QString& keyword)
    {
        m_viewer = HelpViewer::showKeyword(&m_owner, m_boxes, QStringLiteral("Aphorel.hlp"), keyword,
                                           { QStringLiteral(APHOREL_HELP_SOURCE_DIR) });
        ASSERT_NE(m_viewer, nullptr);
        m_viewer->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_viewer));
        m_interface = QAccessible::queryAccessibleInterface(m_viewer->browser());
        ASSERT_NE(m_interface, nullptr);
        m_text = m_interface->textInterface();
        ASSERT_NE(m_text, nullptr);
    }

    QString lineAt(int offset, int* start = nullptr, int* end = nullptr) const
    {
        int lineStart = 0;
        int lineEnd = 0;
        const QString line = m_text->textAtOffset(offset, QAccessible::LineBoundary, &lineStart, &lineEnd);
        if (start)
            *start = lineStart;
        if (end)
            *end = lineEnd;
        return line;
    }

    QWidget m_owner;
    RecordingMessageBoxes m_boxes;
    HelpViewer* m_viewer = nullptr;
    QAccessibleInterface* m_interface = nullptr;
    QAccessibleTextInterface* m_text = nullptr;
};

} // namespace

TEST_F(HelpTextAccessibleTest, IsAReadOnlyDocumentNotALabelReadWhole)
{
    open(QStringLiteral("Contents"));
    EXPECT_EQ(m_interface->role(), QAccessible::Document);
    const QAccessible::State state = m_interface->state();
    EXPECT_TRUE(state.readOnly);
    EXPECT_FALSE(state.editable);
    EXPECT_TRUE(state.multiLine);
    EXPECT_TRUE(state.focusable);
    EXPECT_TRUE(m_interface->text(QAccessible::Value).isEmpty()) << "the whole text as one value";
    EXPECT_EQ(m_text->characterCount(), m_viewer->browser()->toPlainText().size());
    EXPECT_EQ(m_text->text(0, m_text->characterCount()), m_viewer->browser()->toPlainText());
}

// The help opens with the caret on its topic's heading, so a screen reader reads that line first.
TEST_F(HelpTextAccessibleTest, CaretStartsOnTheHeadingOfTheTopicOpened)
{
    struct Topic {
        const char* keyword;
        const char* heading;
    };
    for (const Topic topic : { Topic { "Contents", "Aphorel Help: Contents" }, Topic { "Buttons", "The buttons" },
                               Topic { "Trouble", "When something goes wrong" } }) {
        SCOPED_TRACE(topic.keyword);
        open(QString::fromLatin1(topic.keyword));
        EXPECT_EQ(lineAt(m_text->cursorPosition()).trimmed(), QString::fromLatin1(topic.heading));
    }
}

// Lines are the lines on the screen: a wrapped paragraph is read a line at a time, and the lines
// one after the other give back the whole text.
TEST_F(HelpTextAccessibleTest, LinesAreTheLinesOnTheScreenAndCoverTheText)
{
    m_owner.resize(200, 200);
    open(QStringLiteral("Contents"));
    const QString whole = m_text->text(0, m_text->characterCount());
    QString joined;
    int lines = 0;
    int longest = 0;
    for (int offset = 0; offset < m_text->characterCount(); ++lines) {
        int start = -1;
        int end = -1;
        const QString line = lineAt(offset, &start, &end);
        ASSERT_EQ(start, offset) << "line " << lines;
        ASSERT_GT(end, start) << "line " << lines;
        EXPECT_FALSE(line.chopped(1).contains(QLatin1Char('\n'))) << "two lines in one: " << line.toStdString();
        longest = std::max(longest, static_cast<int>(line.size()));
        int nextStart = -1;
        int nextEnd = -1;
        const QString next = m_text->textAfterOffset(offset, QAccessible::LineBoundary, &nextStart, &nextEnd);
        if (end < m_text->characterCount()) {
            EXPECT_EQ(nextStart, end);
            int backStart = -1;
            int backEnd = -1;
            EXPECT_EQ(m_text->textBeforeOffset(nextStart, QAccessible::LineBoundary, &backStart, &backEnd), line);
        }
        joined += line;
        offset = end;
    }
    EXPECT_EQ(joined, whole);
    // The first paragraph alone is longer than any line of the page.
    const int paragraph = static_cast<int>(whole.section(QLatin1Char('\n'), 1, 1).size());
    EXPECT_LT(longest, paragraph) << "lines are paragraphs, not lines on the screen";
}

TEST_F(HelpTextAccessibleTest, ArrowKeysMoveTheCaretALineAtATime)
{
    open(QStringLiteral("Contents"));
    QWidget* page = m_viewer->browser();
    page->setFocus();
    int firstEnd = -1;
    lineAt(m_text->cursorPosition(), nullptr, &firstEnd);
    QTest::keyClick(page, Qt::Key_Down);
    int start = -1;
    lineAt(m_text->cursorPosition(), &start);
    EXPECT_EQ(start, firstEnd) << "Down did not reach the next line";
    QTest::keyClick(page, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(m_text->selectionCount(), 1);
}

} // namespace aphorel

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QAccessible::installFactory(aphorel::AccessibleFactory);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
