/*
 * Tests QuoteSelection. Starting on a date sets today's quotation and the month length, and
 * catching up with another date, forward or back, replaces both. It then checks the first,
 * previous, next and today targets against the current month, the mapping of a random float onto
 * 1..30, and the writing and reading of the random-mode setting. Most tests are parameterised
 * tables whose name field becomes the test name.
 */
#include "quoteselection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace aphorel {

namespace {

// The starting state for the table tests: a selection started on date that is then given current
// as the quotation on show, with startOn called first.
QuoteSelection startedOn(CalendarDate date, std::int16_t current)
{
    QuoteSelection selection;
    selection.startOn(date);
    selection.setCurrentQuote(current);
    return selection;
}

} // namespace

// The day of the month becomes TodayQuote and the month's length becomes LastDay. A second startOn
// replaces both, as February 2024 shows by giving 29.
TEST(QuoteSelection, StartTakesTodayAndTheMonthLength)
{
    QuoteSelection selection;
    selection.startOn({ 2025, 1, 31 });
    EXPECT_EQ(selection.TodayQuote(), 31);
    EXPECT_EQ(selection.LastDay(), 31);
    selection.startOn({ 2024, 2, 14 });
    EXPECT_EQ(selection.TodayQuote(), 14);
    EXPECT_EQ(selection.LastDay(), 29);
}

struct CatchUpCase {
    const char* name;
    CalendarDate startedOn;
    CalendarDate today;
    bool taken;
    int todayQuote;
    int lastDay;
};

// gtest finds this overload by argument lookup and uses it to print a parameter in failure
// messages, so a failing row is shown by its name rather than as raw bytes.
void PrintTo(const CatchUpCase& row, std::ostream* out)
{
    *out << row.name;
}

class CatchUpTest : public testing::TestWithParam<CatchUpCase> { };

// catchUpWith returns true for any date other than the one it holds, earlier or later. Today and
// the month length then come from the new date, while the quotation on show stays at 7. Repeating
// the same date returns false, because the first call already took it.
TEST_P(CatchUpTest, TakesAnyOtherDate)
{
    const CatchUpCase& row = GetParam();
    QuoteSelection selection = startedOn(row.startedOn, 7);
    EXPECT_EQ(selection.catchUpWith(row.today), row.taken);
    EXPECT_EQ(selection.TodayQuote(), row.todayQuote);
    EXPECT_EQ(selection.LastDay(), row.lastDay);
    EXPECT_EQ(selection.CurrentQuote(), 7) << "the quotation on show is the window's business";
    EXPECT_FALSE(selection.catchUpWith(row.today)) << "the same date twice";
}

// For example, IntoFebruary moves from 2025-01-31 to 2025-02-01, giving today 1 and a month length
// of 28. YearBefore goes back to 2024-12-31, giving 31 and 31.
INSTANTIATE_TEST_SUITE_P(
    Dates, CatchUpTest,
    testing::Values(CatchUpCase { "SameDay", { 2025, 3, 14 }, { 2025, 3, 14 }, false, 14, 31 },
                    CatchUpCase { "NextDay", { 2025, 3, 14 }, { 2025, 3, 15 }, true, 15, 31 },
                    CatchUpCase { "IntoFebruary", { 2025, 1, 31 }, { 2025, 2, 1 }, true, 1, 28 },
                    CatchUpCase { "AfterLeapDay", { 2024, 2, 29 }, { 2024, 3, 1 }, true, 1, 31 },
                    CatchUpCase { "IntoALeapFebruary", { 2024, 1, 31 }, { 2024, 2, 1 }, true, 1, 29 },
                    CatchUpCase { "NewYear", { 2024, 12, 31 }, { 2025, 1, 1 }, true, 1, 31 },
                    CatchUpCase { "MonthsLater", { 2025, 1, 20 }, { 2025, 4, 3 }, true, 3, 30 },
                    // A clock set back: the clock's date is today, and its month
                    // gives the length.
                    CatchUpCase { "DayBefore", { 2025, 3, 14 }, { 2025, 3, 13 }, true, 13, 31 },
                    CatchUpCase { "BackIntoFebruary", { 2025, 3, 1 }, { 2025, 2, 28 }, true, 28, 28 },
                    CatchUpCase { "BackIntoALeapFebruary", { 2024, 3, 1 }, { 2024, 2, 29 }, true, 29, 29 },
                    CatchUpCase { "YearBefore", { 2025, 1, 1 }, { 2024, 12, 31 }, true, 31, 31 }),
    [](const auto& row) { return std::string(row.param.name); });

struct NavigationCase {
    const char* name;
    CalendarDate today;
    int current;
    int first;
    int previous;
    int next;
    int todayTarget;
};

class NavigationTest : public testing::TestWithParam<NavigationCase> { };

// All four targets are read from a const selection, so working them out changes nothing.
TEST_P(NavigationTest, TargetsStayWithinTheMonth)
{
    const NavigationCase& row = GetParam();
    const QuoteSelection selection = startedOn(row.today, static_cast<std::int16_t>(row.current));
    EXPECT_EQ(selection.firstTarget(), row.first);
    EXPECT_EQ(selection.previousTarget(), row.previous);
    EXPECT_EQ(selection.nextTarget(), row.next);
    EXPECT_EQ(selection.todayTarget(), row.todayTarget);
}

// Previous from day 1 wraps to the month's last day (31 in January, 30 in April), and next from
// the last day wraps to 1. First is always 1, and the today target is the day of the date the
// selection started on, whatever is on show.
INSTANTIATE_TEST_SUITE_P(
    Days, NavigationTest,
    testing::Values(NavigationCase { "LastOfJanuary", { 2025, 1, 31 }, 31, 1, 30, 1, 31 },
                    NavigationCase { "FirstOfJanuary", { 2025, 1, 31 }, 1, 1, 31, 2, 31 },
                    NavigationCase { "LastOfApril", { 2025, 4, 10 }, 30, 1, 29, 1, 10 },
                    NavigationCase { "FirstOfApril", { 2025, 4, 10 }, 1, 1, 30, 2, 10 },
                    NavigationCase { "MidMonth", { 2025, 3, 14 }, 14, 1, 13, 15, 14 },
                    NavigationCase { "LeapFebruaryEnd", { 2024, 2, 3 }, 29, 1, 28, 1, 3 },
                    NavigationCase { "CommonFebruaryEnd", { 2023, 2, 3 }, 28, 1, 27, 1, 3 },
                    // Left behind by a random pick of 30 in February when random mode went off, or by the
                    // month before when the date moved on: back to the month's last day, never to a day
                    // the month does not have.
                    NavigationCase { "BeyondTheMonthWraps", { 2023, 2, 3 }, 30, 1, 28, 1, 3 },
                    NavigationCase { "FarBeyondTheMonth", { 2024, 2, 3 }, 31, 1, 29, 1, 3 }),
    [](const auto& row) { return std::string(row.param.name); });

struct PickCase {
    const char* name;
    float r;
    int number;
};

class RandomPickTest : public testing::TestWithParam<PickCase> { };

// The expected values match floor(r * 30) + 1. For example, 0.5 gives 15 + 1 = 16, and the largest
// float below 1 still gives 30 rather than 31.
TEST_P(RandomPickTest, MapsTheUnitIntervalOntoOneToThirty)
{
    EXPECT_EQ(QuoteSelection::randomPick(GetParam().r), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Values, RandomPickTest,
                         testing::Values(PickCase { "Zero", 0.0f, 1 },
                                         PickCase { "JustBelowASecond", 1.0f / 30 - 1e-7f, 1 },
                                         PickCase { "Half", 0.5f, 16 },
                                         PickCase { "LargestBelowOne", std::nextafter(1.0f, 0.0f), 30 },
                                         PickCase { "JustBelowTheLast", 29.0f / 30 - 1e-6f, 29 }),
                         [](const auto& row) { return std::string(row.param.name); });

// A new selection is off (0). Switching it on gives -1, and the stored text is that number written
// in decimal.
TEST(QuoteSelection, RandomModeIsMinusOneAndStoredAsItsDecimalText)
{
    QuoteSelection selection;
    EXPECT_EQ(selection.RandomMode(), 0);
    selection.setRandom(true);
    EXPECT_EQ(selection.RandomMode(), -1);
    EXPECT_EQ(selection.randomSettingText(), "-1");
    selection.setRandom(false);
    EXPECT_EQ(selection.RandomMode(), 0);
    EXPECT_EQ(selection.randomSettingText(), "0");
}

// A mode of nullopt means the text is rejected and no mode is read from it.
struct SettingCase {
    const char* name;
    const char* stored;
    std::optional<int> mode;
};

class RandomSettingTest : public testing::TestWithParam<SettingCase> { };

// The presence of a value is asserted first, so the values are compared only when both sides hold
// one.
TEST_P(RandomSettingTest, ReadsNumbersAndTruthWordsOnly)
{
    const auto mode = QuoteSelection::parseRandomSetting(GetParam().stored);
    ASSERT_EQ(mode.has_value(), GetParam().mode.has_value());
    if (mode) {
        EXPECT_EQ(*mode, *GetParam().mode);
    }
}

// Any non-zero number reads as -1 ("1", "0.5", "2e3", "+7"), and zero written as "0.0" reads as 0.
// Blanks around a number are allowed, and True or False are accepted in any letter case. "yes",
// the empty text, blanks alone, trailing characters, two numbers, "inf", "nan", a lone sign and
// "Truely" are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Texts, RandomSettingTest,
    testing::Values(SettingCase { "MinusOne", "-1", -1 }, SettingCase { "Zero", "0", 0 },
                    SettingCase { "One", "1", -1 }, SettingCase { "Fraction", "0.5", -1 },
                    SettingCase { "ZeroFraction", "0.0", 0 }, SettingCase { "Exponent", "2e3", -1 },
                    SettingCase { "PlusSign", "+7", -1 }, SettingCase { "Blanks", "  -1 ", -1 },
                    SettingCase { "True", "True", -1 }, SettingCase { "FalseLower", "false", 0 },
                    SettingCase { "TrueUpper", "TRUE", -1 }, SettingCase { "Yes", "yes", std::nullopt },
                    SettingCase { "Empty", "", std::nullopt }, SettingCase { "Blank", "  ", std::nullopt },
                    SettingCase { "Trailing", "1x", std::nullopt }, SettingCase { "TwoNumbers", "1,2", std::nullopt },
                    SettingCase { "Infinity", "inf", std::nullopt }, SettingCase { "NotANumber", "nan", std::nullopt },
                    SettingCase { "SignOnly", "-", std::nullopt },
                    SettingCase { "TrueWithSuffix", "Truely", std::nullopt }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace aphorel
