#pragma once
// One random generator for the whole game, seeded by --seed so runs repeat, on every standard
// library alike: the generator is std::mt19937, the draws our own (no std distribution).
#include <cstdint>
#include <random>

namespace tf {

class Random {
public:
    explicit Random(unsigned seed = 0) : engine_(seed) {}
    void Seed(unsigned seed) { engine_.seed(seed); }
    /// An int from `minInclusive` to `maxExclusive` - 1; `minInclusive`, with nothing drawn,
    /// when the range holds one value or none.
    int Range(int minInclusive, int maxExclusive);
    /// A float from `minInclusive` to `maxInclusive`, both included.
    float Range(float minInclusive, float maxInclusive);

private:
    /// Uniform in [0, bound), bound >= 1; a bound of 1 takes nothing from the generator.
    uint32_t Below(uint32_t bound);

    std::mt19937 engine_;
};

}  // namespace tf
