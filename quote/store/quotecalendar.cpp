/*
 * Stateless Gregorian arithmetic: leap years, month lengths, and day-of-year to day-of-month
 * conversion.
 */
#include "quotecalendar.h"

#include <array>

namespace aphorel {

bool QuoteCalendar::isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int16_t QuoteCalendar::FindLastDay(int year, int month)
{
    switch (month) {
    case 2:
        return isLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

int QuoteCalendar::dayNumber(std::int16_t number, int year)
{
    if (number < 0)
        return 0;
    // Day of the year before each month starts, in a year of 365 days.
    static constexpr std::array<int, 12> daysBeforeMonth { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
    int day = number;
    for (auto it = daysBeforeMonth.rbegin(); it != daysBeforeMonth.rend(); ++it) {
        // The loop takes the largest month start below number, so 45 gives 45 minus 31 = 14. 0
        // matches no entry and stays 0.
        if (number > *it) {
            day = number - *it;
            break;
        }
    }
    // The table assumes 365 days, so in a leap year day 60 becomes February 29th and later days
    // lose one: 61 gives 61 - 59 = 2, minus 1, which is March 1st.
    if (isLeapYear(year)) {
        if (number == 60)
            day = 29;
        else if (number > 60)
            day -= 1;
    }
    return day;
}

} // namespace aphorel
