#pragma once

#include "randomsource.h"

#include <cstdint>
#include <random>

namespace aphorel {

// A Mersenne twister reseeded from the high-resolution clock.
class ClockRandomSource : public RandomSource {
public:
    ClockRandomSource();
    void reseed() override;
    float next() override;

    // The top 24 bits of a raw draw as a float in [0, 1); every value is exact in single
    // precision, so no draw rounds up to 1.
    static float unitValue(std::uint32_t raw);

private:
    // Not virtual, so that the constructor can seed too.
    void seedFromClock();

    std::mt19937 m_engine;
};

} // namespace aphorel
