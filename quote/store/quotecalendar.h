#pragma once

#include <cstdint>

namespace aphorel {

// Calendar arithmetic of the viewer, over the Gregorian calendar. The date itself is always
// passed in: nothing here reads a clock.
class QuoteCalendar {
public:
    static bool isLeapYear(int year);

    // Days in the month (1 to 12) of the given year: 28 to 31.
    static std::int16_t FindLastDay(int year, int month);

    // The day number a quote number gets in the date caption. Quote numbers are read as days of
    // the year, so 1 to 31 are themselves, 32 is 1 (February 1st), 60 is March 1st, or
    // February 29th in a leap year, and so on; below 0 gives 0.
    static int dayNumber(std::int16_t number, int year);
};

} // namespace aphorel
