#pragma once

#include <cstdint>

namespace glowerbox {

// The eyes' one random source: a linear congruential generator that starts at 1 and is never
// reseeded, so every run blinks and glances on the same ticks for the same pointer history.
class EyeRandom {
public:
    // state = state * 214013 + 2531011 (mod 2^32); returns bits 16 to 30 of the new state.
    // From state 1: 41, 18467, 6334, 26500, 19169, 15724, ...
    std::int32_t Next();

private:
    std::uint32_t m_state = 1;
};

} // namespace glowerbox
