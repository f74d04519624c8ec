#pragma once
// The solver's own pseudo-random generator (xoshiro256**, seeded through SplitMix64), so that a
// seed gives the same deals and the same playouts on every machine and standard library.
#include <cstdint>

namespace solver {

class SolverRng {
public:
    explicit SolverRng(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        std::uint64_t x = seed;
        for (auto& word : m_state) word = SplitMix64(x);
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = Rotl(m_state[3], 45);
        return result;
    }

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
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t SplitMix64(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t m_state[4];
};

} // namespace solver
