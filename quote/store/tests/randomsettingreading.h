#pragma once

#include "quoteselection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace aphorel {

// What the window's load makes of a stored random-mode text, for the tests that feed it
// generated and hand-edited values.
enum class Reading { On, Off, Mismatch };

inline const char* nameOf(Reading reading)
{
    switch (reading) {
    case Reading::On:
        return "on";
    case Reading::Off:
        return "off";
    case Reading::Mismatch:
        return "type mismatch";
    }
    return "";
}

inline Reading readingOf(std::string_view stored)
{
    const std::optional<std::int16_t> mode = QuoteSelection::parseRandomSetting(stored);
    if (!mode)
        return Reading::Mismatch;
    EXPECT_TRUE(*mode == -1 || *mode == 0) << "a flag other than -1 or 0: " << *mode;
    return *mode != 0 ? Reading::On : Reading::Off;
}

} // namespace aphorel
