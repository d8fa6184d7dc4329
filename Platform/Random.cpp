#include "Platform/Random.h"

#include <cstdint>

namespace tf {

// The standard's distributions may draw differently from one library to the next (libstdc++
// and libc++ do), which would part a replay from its recording. mt19937 itself is fixed by
// the standard, so draws are made from its 32-bit words by a method of our own.
uint32_t Random::Below(uint32_t bound) {
    if (bound <= 1) return 0;  // one value: nothing to draw
    // Rejection: words below 2^32 mod bound would make the small results more likely.
    const uint32_t reject = static_cast<uint32_t>(-bound) % bound;
    for (;;) {
        const auto word = static_cast<uint32_t>(engine_());
        if (word >= reject) return word % bound;
    }
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);  // at most 2^32 - 1
    return static_cast<int>(static_cast<uint32_t>(lo) + Below(span));
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    // Both ends included: draw on a fine integer grid over [lo, hi].
    constexpr uint32_t kSteps = 1u << 24;
    const uint32_t k = Below(kSteps + 1);
    return lo + (hi - lo) * (static_cast<float>(k) / kSteps);
}

}  // namespace tf
