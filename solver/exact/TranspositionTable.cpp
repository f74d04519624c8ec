#include "solver/exact/TranspositionTable.h"

namespace exact {

TranspositionTable::TranspositionTable(std::size_t bytes) {
    std::size_t buckets = 1;
    while (buckets * 2 * 4 * sizeof(Entry) <= bytes) buckets *= 2;
    m_entries.resize(buckets * 4);
    m_bucketMask = buckets - 1;
}

void TranspositionTable::NewSearch() {
    ++m_search;
    if (m_search == 0) {
        // Wrapped after four billion searches: clear once so no stale entry looks current.
        for (auto& e : m_entries) e = Entry{};
        m_search = 1;
    }
}

bool TranspositionTable::Insert(const ExactState::Key& key) {
    Entry* bucket = &m_entries[(key.a & m_bucketMask) * 4];
    Entry* freeSlot = nullptr;
    for (int k = 0; k < 4; ++k) {
        Entry& e = bucket[k];
        if (e.search == m_search) {
            if (e.a == key.a && e.b == key.b) return false;
        } else if (!freeSlot) {
            freeSlot = &e;
        }
    }
    if (!freeSlot) freeSlot = &bucket[(key.a >> 61) & 3];
    *freeSlot = Entry{key.a, key.b, m_search};
    return true;
}

} // namespace exact
