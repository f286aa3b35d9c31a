/*
 * A calendar for tests whose today stays fixed until setToday changes it, with English month names
 * whatever the system locale.
 */
#pragma once

#include "calendar.h"

#include <QLocale>

class FakeCalendar : public Calendar {
public:
    QDate today() const override { return m_today; }
    QString monthName(int month) const override
    {
        return QLocale(QLocale::English).standaloneMonthName(month, QLocale::LongFormat);
    }
    void setToday(QDate date) { m_today = date; }

private:
    QDate m_today { 2025, 3, 14 };
};
