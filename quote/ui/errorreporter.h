#pragma once

#include <cstdint>

namespace aphorel {

class Failure;
class MessageBoxes;

// Shows the "Warning!" box for the failures worth telling the user about: -1 when the
// failure's number is not one of them (nothing shown), else 0 once the box is closed.
std::int16_t ReportError(const Failure& failure, MessageBoxes& messageBoxes);

} // namespace aphorel
