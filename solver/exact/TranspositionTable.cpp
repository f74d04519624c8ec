#include "solver/exact/TranspositionTable.h"

namespace exact {

TranspositionTable::TranspositionTable(std::size_t bytes) {
    std::size_t buckets = 1;
    while (buckets * 2 * 4 * sizeof(Entry) <= bytes) buckets *= 2;
    m_entries.resize(buckets * 4);
    m_bucketMask = buckets - 1;
}

void TranspositionTable::NextStamp() {
    ++m_stamp;
    if (m_stamp >= (1u << 31)) {
        // Wrapped after two billion runs: clear once so no stale entry looks current.
        for (auto& e : m_entries) e = Entry{};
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
        const bool lost = (e.meta & 1u) != 0 && stamp >= m_searchStamp;
        if (stamp == m_stamp || lost) {
            if (e.a == key.a && e.b == key.b) return lost ? Seen::Lost : Seen::ThisRun;
        } else {
            if (e.a == key.a && e.b == key.b) freeSlot = &e;  // seen in an abandoned run: reuse it
            if (!freeSlot) freeSlot = &e;
        }
    }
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
