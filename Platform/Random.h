#pragma once
// One random generator for the whole game, seeded by --seed so runs repeat.
#include <random>

namespace tf {

class Random {
public:
    explicit Random(unsigned seed = 0) : engine_(seed) {}
    void Seed(unsigned seed) { engine_.seed(seed); }
    /// An int from `minInclusive` to `maxExclusive` - 1; `minInclusive` when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float from `minInclusive` to `maxInclusive`, both included.
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937 engine_;
};

}  // namespace tf
