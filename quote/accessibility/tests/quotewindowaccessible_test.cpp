/*
 * Checks, with no display, the main window's accessible interface as the viewer's factory makes
 * it: its role, name and description, the relations among its three quote labels, and the text
 * shownText builds from the labels and the date caption. One fixture loads the window over fakes
 * on a fixed day and runs bar commands on it. The parameterised one skips Load and sets every
 * label itself, so each row alone decides what is read.
 */
#include "accessiblefactory.h"
#include "barcommandrunner.h"
#include "fakeservices.h"
#include "frmquote.h"
#include "quotewindowaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>

// The main window as a screen reader meets it: what it reads when the window comes to the front.
// What it is told after each command needs Qt's bridge, which only a display has: the window
// tests over the accessibility bus check that.

namespace aphorel {

namespace {

// Members are built in declaration order: the fakes before the window that takes their services,
// and the window before the command runner that holds it.
class QuoteWindowAccessibleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before Load, so the date caption the window builds reads this day, as the expected
        // descriptions below assume.
        m_fakes.calendar.setToday({ 2025, 3, 14 });
        m_window.Load();
    }

    QAccessibleInterface* windowInterface() { return QAccessible::queryAccessibleInterface(&m_window); }

    FakeServices m_fakes;
    frmQuote m_window { m_fakes.services() };
    BarCommandRunner m_commands { m_window, m_fakes.services() };
};

} // namespace

TEST_F(QuoteWindowAccessibleTest, IsADialogNamedByItsTitleThatDescribesWhatItShows)
{
    QAccessibleInterface* window = windowInterface();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), frmQuote::Caption());
    // Topic and quotation are joined by a full stop, but quotation and author only by a space: the
    // expected text takes the quotation loaded for this day to end a sentence already.
    const QString expected = m_window.Label1(0)->text() + QStringLiteral(". ") + m_window.Label1(1)->text()
        + QLatin1Char(' ') + m_window.Label1(2)->text() + QStringLiteral(". Quote for March 14");
    EXPECT_EQ(window->text(QAccessible::Description), expected);
}

TEST_F(QuoteWindowAccessibleTest, DescriptionFollowsTheQuotationShown)
{
    // Next moves to another quotation, and the caption is expected to move on to the following
    // day.
    m_commands.run(BarCommand::Next);
    const QString description = windowInterface()->text(QAccessible::Description);
    EXPECT_TRUE(description.contains(m_window.Label1(1)->text())) << description.toStdString();
    EXPECT_TRUE(description.endsWith(QStringLiteral("Quote for March 15"))) << description.toStdString();
}

// The quote labels belong to the quotation: each has a relation, so Orca reads none of them as
// a stray label of the window in place of its description.
TEST_F(QuoteWindowAccessibleTest, QuotationIsLabelledByItsTopicAndAuthor)
{
    // Gathers the objects related to the label at index by the given kind, in the order the
    // interface reports them, so the comparison below also checks that the topic comes before the
    // author.
    const auto related = [this](int index, QAccessible::Relation relation) {
        QList<const QObject*> objects;
        for (const auto& [other, kind] : QAccessible::queryAccessibleInterface(m_window.Label1(index))->relations()) {
            if (kind == relation)
                objects << other->object();
        }
        return objects;
    };
    EXPECT_EQ(related(1, QAccessible::Label), (QList<const QObject*> { m_window.Label1(0), m_window.Label1(2) }));
    for (int index : { 0, 2 }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(related(index, QAccessible::Labelled), QList<const QObject*> { m_window.Label1(1) });
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(m_window.Label1(index));
        EXPECT_EQ(label->role(), QAccessible::StaticText);
        EXPECT_EQ(label->text(QAccessible::Name), m_window.Label1(index)->text());
    }
}

struct SentenceCase {
    const char* name;
    const char* topic;
    const char* quotation;
    const char* author;
    const char* caption;
    const char* spoken;
};

// Lets gtest print a row by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const SentenceCase& row, std::ostream* out)
{
    *out << row.name;
}

class ShownTextTest : public testing::TestWithParam<SentenceCase> {
protected:
    FakeServices m_fakes;
    frmQuote m_window { m_fakes.services() };
};

// Each part ends a sentence, so that a speech synthesizer pauses between them, without a
// second full stop where the text has one.
TEST_P(ShownTextTest, ReadsThePartsAsSentences)
{
    const SentenceCase& row = GetParam();
    m_window.Label1(0)->setText(QString::fromUtf8(row.topic));
    m_window.Label1(1)->setText(QString::fromUtf8(row.quotation));
    m_window.Label1(2)->setText(QString::fromUtf8(row.author));
    m_window.TheDate()->setText(QString::fromUtf8(row.caption));
    EXPECT_EQ(QuoteWindowAccessible::shownText(m_window), QString::fromUtf8(row.spoken));
}

// A quotation without an end mark gains a full stop and one with an end mark gains none, an empty
// author adds no part of its own, and a line break inside a quotation is read as a space; each
// row's name also names its test.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShownTextTest,
    testing::Values(
        SentenceCase { "PlainParts", "Vision", "Vision is the art of seeing things invisible.", "Jonathan Swift",
                       "Quote for March 14",
                       "Vision. Vision is the art of seeing things invisible. Jonathan Swift. Quote for March 14" },
        SentenceCase { "QuestionInQuotes", "Doubt", "\xE2\x80\x9CWho knows?\xE2\x80\x9D", "Anon", "Random Quotes",
                       "Doubt. \xE2\x80\x9CWho knows?\xE2\x80\x9D Anon. Random Quotes" },
        SentenceCase { "NoEndMark", "Work", "Work is love made visible", "Kahlil Gibran", "Random Quotes",
                       "Work. Work is love made visible. Kahlil Gibran. Random Quotes" },
        SentenceCase { "ErrorTextsWithoutAuthor", "Error", "An error has occured. Please report to: a@b.example", "",
                       "Quote for March 14",
                       "Error. An error has occured. Please report to: a@b.example. Quote for March 14" },
        SentenceCase { "LineBreaksInAQuotation", "Lines", "One\nTwo", "Poet", "Random Quotes",
                       "Lines. One Two. Poet. Random Quotes" }),
    [](const testing::TestParamInfo<SentenceCase>& row) { return std::string(row.param.name); });

} // namespace aphorel

// Uses the offscreen platform unless one is set, and installs the factory before any test asks for
// an interface.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QAccessible::installFactory(aphorel::AccessibleFactory);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
