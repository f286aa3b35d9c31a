#include "eyerandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace glowerbox {

namespace {

TEST(EyeRandomTest, StartsWithTheFixedSequence)
{
    EyeRandom random;
    const std::array<std::int32_t, 6> expected { 41, 18467, 6334, 26500, 19169, 15724 };
    for (std::size_t draw = 0; draw < expected.size(); ++draw)
        EXPECT_EQ(random.Next(), expected[draw]) << "draw " << draw + 1;
}

TEST(EyeRandomTest, StaysWithinFifteenBitsAndReachesBothEnds)
{
    // Bit 31 of the state must be masked off; a full period of the low bits covers 0 and 32767.
    EyeRandom random;
    std::int32_t lowest = 32767;
    std::int32_t highest = 0;
    for (int draw = 0; draw < 1 << 20; ++draw) {
        const std::int32_t value = random.Next();
        ASSERT_GE(value, 0) << "draw " << draw;
        ASSERT_LE(value, 32767) << "draw " << draw;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}

TEST(EyeRandomTest, GeneratorsDoNotShareState)
{
    // The eyes must replay the same way on every run, so no draw may leak between generators.
    EyeRandom first;
    EyeRandom second;
    EXPECT_EQ(first.Next(), 41);
    EXPECT_EQ(first.Next(), 18467);
    EXPECT_EQ(second.Next(), 41);
}

} // namespace

} // namespace glowerbox
