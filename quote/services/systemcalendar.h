/*
 * Calendar backed by the system date and one locale's month names, the system locale by default.
 */
#pragma once

#include "calendar.h"

#include <QLocale>

namespace aphorel {

class SystemCalendar : public Calendar {
public:
    explicit SystemCalendar(const QLocale& locale = QLocale::system());
    QDate today() const override;
    QString monthName(int month) const override;

private:
    QLocale m_locale;
};

} // namespace aphorel
