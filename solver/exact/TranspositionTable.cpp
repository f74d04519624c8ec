/*
 * Remembers positions in buckets of four entries, found by the low bits of the key, with a stamp
 * telling which run wrote each entry. NewSearch must come before the first Insert, since zeroed
 * entries carry stamp 0 and count as free only once the stamp has moved on. Insert then files a
 * position, and MarkLost later flags it if it is still in its bucket.
 */
#include "solver/exact/TranspositionTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace exact {

namespace {
constexpr std::size_t kLargePage = std::size_t{2} << 20;
}

void TranspositionTable::Release::operator()(Entry* p) const { std::free(p); }

TranspositionTable::TranspositionTable(std::size_t bytes) {
    // Doubles while the next size still fits, so the count is a power of two and the index can be
    // a mask: 64 MB gives 2^20 buckets of 64 bytes.
    std::size_t buckets = 1;
    while (buckets * 2 * 4 * sizeof(Entry) <= bytes) buckets *= 2;
    m_count = buckets * 4;
    const std::size_t size = m_count * sizeof(Entry);
    const std::size_t align = size >= kLargePage ? kLargePage : 64;
    void* block = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!block) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    if (align == kLargePage) ::madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the table still works
#endif
    std::memset(block, 0, size);
    m_entries.reset(static_cast<Entry*>(block));
    m_bucketMask = buckets - 1;
}

void TranspositionTable::NextStamp() {
    ++m_stamp;
    if (m_stamp >= (1u << 31)) {
        // Wrapped after two billion runs: clear once so no stale entry looks current.
        std::fill(m_entries.get(), m_entries.get() + m_count, Entry{});
        m_stamp = 1;
        m_searchStamp = 1;
    }
}

void TranspositionTable::NewSearch() {
    NextStamp();
    m_searchStamp = m_stamp;
}

void TranspositionTable::NewRun() { NextStamp(); }

TranspositionTable::Seen TranspositionTable::Insert(const ExactState::Key& key) {
    Entry* bucket = &m_entries[(key.a & m_bucketMask) * 4];
    Entry* freeSlot = nullptr;
    for (int k = 0; k < 4; ++k) {
        Entry& e = bucket[k];
        const std::uint32_t stamp = e.meta >> 1;
        // A lost mark from an earlier run of this search still counts; one from an older search
        // has a smaller stamp.
        const bool lost = (e.meta & 1u) != 0 && stamp >= m_searchStamp;
        if (stamp == m_stamp || lost) {
            if (e.a == key.a && e.b == key.b) return lost ? Seen::Lost : Seen::ThisRun;
        } else {
            if (e.a == key.a && e.b == key.b) freeSlot = &e;  // seen in an abandoned run: reuse it
            if (!freeSlot) freeSlot = &e;
        }
    }
    // Bucket full: the key's top two bits pick the entry to overwrite.
    if (!freeSlot) freeSlot = &bucket[(key.a >> 61) & 3];
    *freeSlot = Entry{key.a, key.b, m_stamp << 1};
    return Seen::New;
}

void TranspositionTable::MarkLost(const ExactState::Key& key) {
    Entry* bucket = &m_entries[(key.a & m_bucketMask) * 4];
    for (int k = 0; k < 4; ++k) {
        Entry& e = bucket[k];
        if (e.a == key.a && e.b == key.b && (e.meta >> 1) == m_stamp) {
            e.meta |= 1u;
            return;
        }
    }
}

} // namespace exact
