#pragma once
// The positions the exact search has seen, in one fixed block of memory: buckets of four
// 16-byte entries (a 96-bit key and the search it belongs to), so a new search starts without
// clearing and a full table replaces old entries instead of growing. Forgetting a position only
// costs time (it is searched again), never a wrong verdict.
#include "solver/exact/ExactState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace exact {

class TranspositionTable {
public:
    static constexpr std::size_t DefaultBytes = std::size_t{64} << 20;

    explicit TranspositionTable(std::size_t bytes = DefaultBytes);

    // Forgets every position (in O(1): entries of older searches count as free).
    void NewSearch();
    // True when the key was new (and is now stored); false when it was seen in this search.
    bool Insert(const ExactState::Key& key);
    std::size_t Bytes() const { return m_entries.size() * sizeof(Entry); }

private:
    struct Entry {
        std::uint64_t a = 0;
        std::uint32_t b = 0;
        std::uint32_t search = 0;
    };
    static_assert(sizeof(Entry) == 16);
    std::vector<Entry> m_entries;
    std::size_t m_bucketMask = 0;
    std::uint32_t m_search = 0;
};

} // namespace exact
