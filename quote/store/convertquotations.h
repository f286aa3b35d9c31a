#pragma once

#include <string>
#include <string_view>

namespace aphorel {

// Stored texts write a double quotation mark as a caret; this gives the text as shown.
// E.g. ^Hello^ becomes "Hello".
std::string ConvertToQuotations(std::string_view ConvertStr);

} // namespace aphorel
