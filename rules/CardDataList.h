#pragma once
#include "rules/CardData.h"

#include <vector>

// A pile, a foundation: an ordered list of card records, index 0 first.
struct CardDataList {
    std::vector<CardData> _list;

    CardDataList() = default;
    CardDataList(const CardDataList&) = default;
    CardDataList& operator=(const CardDataList&) = default;
    CardDataList(CardDataList&&) noexcept = default;
    CardDataList& operator=(CardDataList&&) noexcept = default;

    void Makenew() { _list.clear(); }

    friend bool operator==(const CardDataList&, const CardDataList&) = default;
};
