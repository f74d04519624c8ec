#pragma once
// The positions the exact search has seen, in one fixed block of memory: buckets of four
// 16-byte entries (a 96-bit key, the run it belongs to, and whether it is proved lost), so a new
// search starts without clearing and a full table replaces old entries instead of growing.
// Forgetting a position only costs time (it is searched again), never a wrong verdict.
//
// A search may restart from its root with another move order (ExactSolver): positions seen in an
// abandoned run count as unseen again, since their subtrees may not have been finished, but those
// proved lost stay lost for the rest of the search.
#include "solver/exact/ExactState.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace exact {

class TranspositionTable {
public:
    static constexpr std::size_t DefaultBytes = std::size_t{64} << 20;

    explicit TranspositionTable(std::size_t bytes = DefaultBytes);

    // Forgets every position (in O(1): entries of older searches count as free).
    void NewSearch();
    // A restart of the same search: what was seen is forgotten, what was proved lost is kept.
    void NewRun();

    enum class Seen { New, ThisRun, Lost };
    // New: the key is now stored for this run. ThisRun: seen before in this run. Lost: proved
    // lost earlier in this search (no win is reachable from it).
    Seen Insert(const ExactState::Key& key);
    // Records that no win is reachable from this position (it was inserted in this run).
    void MarkLost(const ExactState::Key& key);
    std::size_t Bytes() const { return m_count * sizeof(Entry); }

private:
    struct Entry {
        std::uint64_t a = 0;
        std::uint32_t b = 0;
        std::uint32_t meta = 0;  // run stamp << 1 | lost
    };
    static_assert(sizeof(Entry) == 16);
    struct Release {
        void operator()(Entry* p) const;
    };
    void NextStamp();
    // One block aligned to a cache line a bucket and, where the system offers them, in large
    // pages: every probe lands at random in 64 MB, and with small pages most also missed the
    // address cache.
    std::unique_ptr<Entry[], Release> m_entries;
    std::size_t m_count = 0;
    std::size_t m_bucketMask = 0;
    std::uint32_t m_stamp = 0;        // the current run
    std::uint32_t m_searchStamp = 0;  // the first run of the current search
};

} // namespace exact
