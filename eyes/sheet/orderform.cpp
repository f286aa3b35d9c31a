/*
 * Joins strings 5 to 8 of the string table into the order form, after a build-time check that
 * their combined length stays within OrderFormMaximumLength.
 */
#include "orderform.h"

#include "eyesstrings.h"
#include "stringtable.h"

namespace glowerbox {

static_assert(EyesStrings::OrderFormHeading.size() + EyesStrings::OrderFormNames.size()
                      + EyesStrings::OrderFormDelivery.size() + EyesStrings::OrderFormPayment.size()
                  <= OrderFormMaximumLength,
              "The order form would pass 2047 characters; shorten PayeeName or PayeeAddress in "
              "cmake/BuildSettings.cmake");

std::string BuildOrderForm()
{
    std::string form;
    // Because the static_assert bounds the sum of these four texts, this single reservation holds
    // the whole form.
    form.reserve(OrderFormMaximumLength);
    for (int id = 5; id <= 8; ++id)
        form += LoadEyesString(id);
    return form;
}

} // namespace glowerbox
