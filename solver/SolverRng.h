#pragma once
// The solver's random numbers: the shared xoshiro256** generator with the solver's own range
// mapping (multiply-and-reject), so that a seed gives the same deals and the same playouts on
// every machine and standard library.
#include "base/Xoshiro256.h"

#include <cstdint>

namespace solver {

class SolverRng {
public:
    explicit SolverRng(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed) { m_generator.Seed(seed); }

    std::uint64_t Next() { return m_generator.Next(); }

    // Uniform in 0 ... n - 1 (n >= 1), without modulo bias (multiply-and-reject).
    int Range(int n) {
        const std::uint64_t bound = static_cast<std::uint64_t>(n);
        unsigned __int128 m = static_cast<unsigned __int128>(Next()) * bound;
        std::uint64_t low = static_cast<std::uint64_t>(m);
        if (low < bound) {
            const std::uint64_t threshold = (0 - bound) % bound;
            while (low < threshold) {
                m = static_cast<unsigned __int128>(Next()) * bound;
                low = static_cast<std::uint64_t>(m);
            }
        }
        return static_cast<int>(m >> 64);
    }

    // The seed of deal `dealIndex` of a run started with `runSeed`: every deal gets its own
    // stream, so deals can be measured in any order on any number of threads.
    static std::uint64_t DealSeed(std::uint64_t runSeed, std::uint64_t dealIndex) {
        std::uint64_t x = runSeed ^ 0x5DEECE66DULL;
        std::uint64_t a = SplitMix64(x);
        std::uint64_t y = dealIndex + 0x9E3779B97F4A7C15ULL * (a | 1);
        return SplitMix64(y) ^ a;
    }

private:
    static std::uint64_t SplitMix64(std::uint64_t& x) { return base::Xoshiro256::SplitMix64(x); }

    base::Xoshiro256 m_generator;
};

} // namespace solver
