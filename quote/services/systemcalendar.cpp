#include "systemcalendar.h"

namespace aphorel {

SystemCalendar::SystemCalendar(const QLocale& locale)
    : m_locale(locale)
{
}

QDate SystemCalendar::today() const
{
    return QDate::currentDate();
}

QString SystemCalendar::monthName(int month) const
{
    // The standalone form: the caption puts the name before the day, not inside a date, so
    // languages that decline month names want the nominative ("marzec", not "marca").
    return m_locale.standaloneMonthName(month, QLocale::LongFormat);
}

} // namespace aphorel
