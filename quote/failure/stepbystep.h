#pragma once

#include "failure.h"

#include <functional>
#include <optional>

namespace aphorel {

// The viewer's way with failures: a step that fails has no further effect and the next step
// runs. tryStep() runs one step and hands back its failure, if any, so a caller with a handler
// of its own can look at it; the rest simply go on.
//
// Running out of memory counts as error 7; any other exception escaping a step is a fault of
// ours and counts as an internal error (51), so it never takes the program down mid-event.
std::optional<Failure> tryStep(const std::function<void()>& step);

} // namespace aphorel
