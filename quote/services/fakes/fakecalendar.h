#pragma once

#include "calendar.h"

#include <QLocale>

namespace aphorel {

class FakeCalendar : public Calendar {
public:
    QDate today() const override { return m_today; }
    QString monthName(int month) const override { return m_locale.standaloneMonthName(month, QLocale::LongFormat); }
    void setToday(QDate date) { m_today = date; }
    // The language of the month names; English unless set.
    void setLocale(const QLocale& locale) { m_locale = locale; }

private:
    QDate m_today { 2025, 3, 14 };
    QLocale m_locale { QLocale::English };
};

} // namespace aphorel
