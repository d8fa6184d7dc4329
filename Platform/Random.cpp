#include "Platform/Random.h"

namespace tf {

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    // Both ends included: draw on a fine integer grid over [lo, hi].
    constexpr int kSteps = 1 << 24;
    const int k = std::uniform_int_distribution<int>(0, kSteps)(engine_);
    return lo + (hi - lo) * (static_cast<float>(k) / kSteps);
}

}  // namespace tf
