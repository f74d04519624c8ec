#pragma once
// Seedable random numbers with the usual range rules: integer Range(min, max) excludes max,
// float Range(min, max) includes both ends. The same seed gives the same sequence everywhere
// (our own generator, not the standard library's distributions).
#include "base/Xoshiro256.h"

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // An integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // A float in [min, max] (the ends swapped when max < min).
    float Range(float min, float max);
    // A float in [0, 1].
    float Value();
    bool Chance(float probability) { return Value() < probability; }
    std::uint64_t NextU64();

private:
    base::Xoshiro256 m_generator;
};

} // namespace eng
