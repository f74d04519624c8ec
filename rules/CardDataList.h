/*
 * Holds card records by value, so copying a list copies its cards, and names its one field for a
 * visitor.
 */
#pragma once
#include "rules/CardData.h"

#include <vector>

// A pile, a foundation: an ordered list of card records, index 0 first.
struct CardDataList {
    std::vector<CardData> _list;

    CardDataList() = default;
    CardDataList(const CardDataList&) = default;
    CardDataList& operator=(const CardDataList&) = default;
    // The declared copy operations suppress implicit moves; without these two lines, moving would
    // copy.
    CardDataList(CardDataList&&) noexcept = default;
    CardDataList& operator=(CardDataList&&) noexcept = default;

    void Makenew() { _list.clear(); }

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("_list", self._list);
    }

    friend bool operator==(const CardDataList&, const CardDataList&) = default;
};
