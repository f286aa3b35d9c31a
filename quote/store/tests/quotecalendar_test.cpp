/*
 * Checks two static QuoteCalendar functions against tables of cases: FindLastDay for the length of
 * a month and dayNumber for how a number is read as a day. Each table row carries a name, and the
 * lambda at the end of each instantiation turns it into the gtest test name.
 */
#include "quotecalendar.h"

#include <gtest/gtest.h>

#include <string>

namespace aphorel {

// One row of the month table: the test name, then the year and month passed in and the expected
// number of days.
struct MonthCase {
    const char* name;
    int year;
    int month;
    int days;
};

class FindLastDayTest : public testing::TestWithParam<MonthCase> { };

TEST_P(FindLastDayTest, GivesTheGregorianLengthOfTheMonth)
{
    EXPECT_EQ(QuoteCalendar::FindLastDay(GetParam().year, GetParam().month), GetParam().days);
}

// Every month appears once, and February appears in all four Gregorian leap cases: divisible by 4
// (2024, 29 days), not divisible by 4 (2023, 28), divisible by 400 (2000, 29) and divisible by 100
// but not by 400 (2100, 28).
INSTANTIATE_TEST_SUITE_P(Months, FindLastDayTest,
                         testing::Values(MonthCase { "January", 2025, 1, 31 }, MonthCase { "March", 2023, 3, 31 },
                                         MonthCase { "April", 2024, 4, 30 }, MonthCase { "June", 2024, 6, 30 },
                                         MonthCase { "September", 2024, 9, 30 }, MonthCase { "November", 2024, 11, 30 },
                                         MonthCase { "July", 2024, 7, 31 }, MonthCase { "August", 2024, 8, 31 },
                                         MonthCase { "October", 2024, 10, 31 }, MonthCase { "December", 2024, 12, 31 },
                                         MonthCase { "May", 2024, 5, 31 },
                                         MonthCase { "FebruaryOfALeapYear", 2024, 2, 29 },
                                         MonthCase { "FebruaryOfACommonYear", 2023, 2, 28 },
                                         MonthCase { "FebruaryOfACenturyLeapYear", 2000, 2, 29 },
                                         MonthCase { "FebruaryOfACenturyCommonYear", 2100, 2, 28 },
                                         MonthCase { "MarchOfALeapYear", 2024, 3, 31 }),
                         [](const auto& row) { return std::string(row.param.name); });

struct DayNumberCase {
    const char* name;
    int number;
    int year;
    int day;
};

class DayNumberTest : public testing::TestWithParam<DayNumberCase> { };

// The number is narrowed to int16 first, so each row value must fit in that type; 32767 is the
// largest one.
TEST_P(DayNumberTest, ReadsTheNumberAsADayOfTheYear)
{
    EXPECT_EQ(QuoteCalendar::dayNumber(static_cast<std::int16_t>(GetParam().number), GetParam().year), GetParam().day);
}

// Numbers up to 31 come back unchanged. Larger numbers have the lengths of the months before them
// subtracted: 61 in 2024 gives 61 - 31 - 29 = 1. Past December, only January through November are
// subtracted, so 32767 gives 32767 - 334 = 32433. Negative numbers give 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DayNumberTest,
    testing::Values(
        DayNumberCase { "Zero", 0, 2023, 0 }, DayNumberCase { "One", 1, 2023, 1 },
        DayNumberCase { "ThirtyOne", 31, 2023, 31 }, DayNumberCase { "ThirtyOneInALeapYear", 31, 2024, 31 },
        DayNumberCase { "FebruaryFirst", 32, 2023, 1 }, DayNumberCase { "ThirtyThree", 33, 2023, 2 },
        DayNumberCase { "JulyNinth", 40, 2023, 9 }, DayNumberCase { "FebruaryLast", 59, 2023, 28 },
        DayNumberCase { "MarchFirst", 60, 2023, 1 }, DayNumberCase { "LeapDay", 60, 2024, 29 },
        DayNumberCase { "AfterTheLeapDay", 61, 2024, 1 }, DayNumberCase { "AfterMarchInACommonYear", 91, 2023, 1 },
        DayNumberCase { "MarchEndInALeapYear", 91, 2024, 0 }, DayNumberCase { "DecemberFirst", 335, 2023, 1 },
        DayNumberCase { "NovemberLast", 334, 2023, 30 }, DayNumberCase { "Largest", 32767, 2023, 32433 },
        DayNumberCase { "CenturyYearWithoutLeapDay", 60, 2100, 1 }, DayNumberCase { "Negative", -5, 2024, 0 }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace aphorel
