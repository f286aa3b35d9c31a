/*
 * Maps the numeric string ids 1 to 8 to the EyesStrings texts.
 */
#include "stringtable.h"

#include "eyesstrings.h"

namespace glowerbox {

std::string_view LoadEyesString(int id)
{
    // Ids 5 to 8 are the order form's four parts, in the order BuildOrderForm joins them; any
    // other id falls through to the empty view.
    switch (id) {
    case 1:
        return EyesStrings::GameDescription.view();
    case 2:
        return EyesStrings::GameDownloadPlaces.view();
    case 3:
        return EyesStrings::PersonalizeOffer.view();
    case 4:
        return EyesStrings::PersonalizeGreeting.view();
    case 5:
        return EyesStrings::OrderFormHeading.view();
    case 6:
        return EyesStrings::OrderFormNames.view();
    case 7:
        return EyesStrings::OrderFormDelivery.view();
    case 8:
        return EyesStrings::OrderFormPayment.view();
    }
    return {};
}

} // namespace glowerbox
