/*
 * Maps a failure's number to one of three fixed warnings and shows it in a Stop box titled
 * "Warning!". The box holds the message, the number and the failure's description, separated by
 * carriage returns.
 */
#include "errorreporter.h"

#include "failure.h"
#include "messageboxes.h"
#include "stepbystep.h"

#include <array>
#include <initializer_list>
#include <limits>

namespace aphorel {

namespace {

// One row: the numbers that share a message.
struct ReportedFailures {
    std::initializer_list<int> numbers;
    const char* message;
};

const std::array<ReportedFailures, 3> reportedFailures { {
    { { 5, 6, 13 }, "An internal error has occured. Please close all programs and restart this program." },
    { { 7, 28, 480, 260 },
      "Varid or oro Dev has ran out of memory. Please close other programs and restart this program." },
    { { 51 }, "An internal error has occured. Please close all programs and restart Windows." },
} };

} // namespace

std::int16_t ReportError(const Failure& failure, MessageBoxes& messageBoxes)
{
    // Numbers are compared as 16-bit values; a wider one is in no row rather than wrapped
    // onto one (65549 must not read as 13).
    const int number = failure.number();
    if (number < std::numeric_limits<std::int16_t>::min() || number > std::numeric_limits<std::int16_t>::max())
        return -1;
    // Rows and numbers are searched in order, and the first match is shown; each number appears in
    // one row only.
    for (const ReportedFailures& row : reportedFailures) {
        for (int listed : row.numbers) {
            if (listed != number)
                continue;
            // For example, failure 28 reads as the out-of-memory message, then "\r28\r", then the
            // description.
            const QString text = QString::fromLatin1(row.message) + QLatin1Char('\r') + QString::number(number)
                + QLatin1Char('\r') + failure.description();
            // The result of tryStep is not checked, so 0 is returned after the attempt either way.
            tryStep([&] { messageBoxes.show(text, MessageBoxStyle::Stop, QStringLiteral("Warning!")); });
            return 0;
        }
    }
    return -1;
}

} // namespace aphorel
