#pragma once

#include <cstddef>
#include <string>

namespace glowerbox {

// The printable order form: strings 5 to 8 of the string table one after the other, 48 lines
// with CR LF breaks and none after the last. Writing it to a file is left to the caller.
inline constexpr std::size_t OrderFormMaximumLength = 2047;

std::string BuildOrderForm();

} // namespace glowerbox
