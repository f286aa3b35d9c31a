#pragma once

#include <QDate>
#include <QString>

namespace aphorel {

// The system date and the names of months in the user's language.
class Calendar {
public:
    virtual ~Calendar() = default;
    virtual QDate today() const = 0;
    // The month's full name as it stands on its own ("März", "marzec"), month 1 to 12.
    virtual QString monthName(int month) const = 0;
};

} // namespace aphorel
