#pragma once

#include <string_view>

namespace glowerbox {

// The eyes program's string table by id, 1 to 8; an unknown id gives an empty text.
std::string_view LoadEyesString(int id);

} // namespace glowerbox
