#pragma once
#include "rules/CardDataList.h"

#include <vector>

// The whole table: seven tableau piles, the waste, four foundations and the stock.
// Records are held by value, so every copy is deep; `_copy` replaces this desk's lists by
// copies of the source's (the table takes a saved or history desk over with it).
struct DeskData {
    std::vector<CardDataList> Piles;
    std::vector<CardData> Waste;
    std::vector<CardDataList> Foundations;
    std::vector<CardData> Stock;

    DeskData() = default;
    DeskData(const DeskData&) = default;
    DeskData& operator=(const DeskData&) = default;
    DeskData(DeskData&&) noexcept = default;
    DeskData& operator=(DeskData&&) noexcept = default;

    // 7 empty piles, 4 empty foundations, empty waste and stock.
    void Makenew();
    void _copy(const DeskData& desk);
    // The cards of the place `locationCode` (a pile, a foundation, the waste, the stock), or
    // nullptr for a code this desk has no place for.
    const std::vector<CardData>* CardsAt(int locationCode) const;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("Piles", self.Piles);
        v("Waste", self.Waste);
        v("Foundations", self.Foundations);
        v("Stock", self.Stock);
    }

    friend bool operator==(const DeskData&, const DeskData&) = default;
};
