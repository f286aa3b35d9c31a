/*
 * Checks the real services that need no desktop. Month names must come out in their standalone
 * form for several locales. The clock-seeded random source must stay in [0, 1). Unknown string ids
 * must fail with 326. Carriage returns must become line feeds for Qt boxes.
 */
#include "clockrandomsource.h"
#include "failure.h"
#include "qtmessageboxes.h"
#include "quotestringresources.h"
#include "systemcalendar.h"

#include <gtest/gtest.h>

#include <string>

namespace aphorel {

// One row per locale case; name becomes the test's suffix, so it must be a valid test name.
struct MonthNameCase {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    int month;
    const char* expected;
};

class SystemCalendarTest : public testing::TestWithParam<MonthNameCase> { };

TEST_P(SystemCalendarTest, NamesTheMonthAsItStandsAlone)
{
    const MonthNameCase& row = GetParam();
    // An explicit locale keeps the result independent of the machine's own language settings.
    const SystemCalendar calendar(QLocale(row.language, row.territory));
    EXPECT_EQ(calendar.monthName(row.month), QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Languages, SystemCalendarTest,
                         testing::Values(MonthNameCase { "English", QLocale::English, QLocale::UnitedStates, 1,
                                                         "January" },
                                         MonthNameCase { "German", QLocale::German, QLocale::Germany, 3, "März" },
                                         // The genitive "marca" would be wrong on its own.
                                         MonthNameCase { "Polish", QLocale::Polish, QLocale::Poland, 3, "marzec" },
                                         MonthNameCase { "Russian", QLocale::Russian, QLocale::Russia, 12, "декабрь" }),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ClockRandomSource, ValuesStayBelowOne)
{
    // Worked through unitValue: 0xFFFFFFFF >> 8 is 16777215, and divided by 16777216 that gives
    // about 0.99999994, just below 1. 0x80000000 >> 8 is 8388608, which gives exactly 0.5.
    EXPECT_EQ(ClockRandomSource::unitValue(0), 0.0f);
    EXPECT_LT(ClockRandomSource::unitValue(0xFFFFFFFFu), 1.0f);
    EXPECT_GT(ClockRandomSource::unitValue(0xFFFFFFFFu), 0.999f);
    EXPECT_EQ(ClockRandomSource::unitValue(0x80000000u), 0.5f);

    ClockRandomSource source;
    // The seed changes with every run, so the test checks only the range over many draws and never
    // the exact values.
    for (int draw = 0; draw < 10000; ++draw) {
        const float r = source.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(QuoteStringResources, MissingIdFailsWith326)
{
    const QuoteStringResources resources;
    EXPECT_EQ(resources.text(1), "Action");
    EXPECT_EQ(resources.text(2001), "Benjamin Franklin");
    // None of these ids has a text in the quote store, while ids 1 and 2001 above do.
    for (std::int16_t id : { 0, 33, 1033, 2033 }) {
        try {
            resources.text(id);
            // Reached only when text() returned instead of throwing.
            ADD_FAILURE() << "id " << id << " has a text";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), 326);
        }
    }
}

TEST(QtMessageBoxes, CarriageReturnsBreakLines)
{
    // A lone carriage return and a CR LF pair each become a single line feed.
    EXPECT_EQ(QtMessageBoxes::displayText("a\r13\rType mismatch"), "a\n13\nType mismatch");
    EXPECT_EQ(QtMessageBoxes::displayText("a\r\nb"), "a\nb");
}

} // namespace aphorel
