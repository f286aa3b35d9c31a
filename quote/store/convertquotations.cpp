/*
 * Copies the text character by character, turning each caret into a double quotation mark.
 */
#include "convertquotations.h"

namespace aphorel {

std::string ConvertToQuotations(std::string_view ConvertStr)
{
    std::string result;
    result.reserve(ConvertStr.size());
    for (char character : ConvertStr)
        result += character == '^' ? '"' : character;
    return result;
}

} // namespace aphorel
