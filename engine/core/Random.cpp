/*
 * Turns raw 64-bit generator output into bounded integers and floats. Every draw goes through
 * NextU64, so the order of calls decides the sequence.
 */
#include "engine/core/Random.h"

#include <utility>

namespace eng {

void Random::Seed(std::uint64_t seed) { m_generator.Seed(seed); }

std::uint64_t Random::NextU64() { return m_generator.Next(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracts in 64 bits because INT_MIN to INT_MAX spans 4294967295, too much for an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 are reachable.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    const float v = min + (max - min) * Value();
    // Rounding in the line above could pass max slightly.
    return v > max ? max : v;
}

} // namespace eng
