/*
 * Produces random floats in [0, 1) from a Mersenne twister seeded with clock ticks, both at
 * construction and on every reseed.
 */
#include "clockrandomsource.h"

#include <chrono>

namespace aphorel {

ClockRandomSource::ClockRandomSource()
{
    seedFromClock();
}

void ClockRandomSource::reseed()
{
    seedFromClock();
}

void ClockRandomSource::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // XOR-ing the high half of the 64-bit tick count into the low half lets changes in both halves
    // reach the 32-bit seed.
    m_engine.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

float ClockRandomSource::next()
{
    return unitValue(static_cast<std::uint32_t>(m_engine()));
}

float ClockRandomSource::unitValue(std::uint32_t raw)
{
    return static_cast<float>(raw >> 8) * (1.0f / 16777216.0f);
}

} // namespace aphorel
