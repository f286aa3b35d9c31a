#pragma once

namespace aphorel {

// Uniform random values for picking quotations.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    // 0 <= r < 1
    virtual float next() = 0;
};

} // namespace aphorel
