/*
 * Builds, looks up and copies the card lists of a desk. Makenew or a copy must give the desk its
 * piles and foundations first, since a default-built desk has none and CardsAt then answers
 * nullptr for their codes.
 */
#include "rules/DeskData.h"

#include "rules/LocationCodes.h"

void DeskData::Makenew() {
    Piles.assign(Location::PileCount, CardDataList{});
    Waste.clear();
    Foundations.assign(Location::FoundationCount, CardDataList{});
    Stock.clear();
}

const std::vector<CardData>* DeskData::CardsAt(int locationCode) const {
    if (Location::IsPile(locationCode) && std::size_t(locationCode) < Piles.size())
        return &Piles[std::size_t(locationCode)]._list;
    const int f = locationCode - Location::FirstFoundation;
    // `f` may be negative for other codes; the IsFoundation test comes first, so such a value
    // never becomes an index.
    if (Location::IsFoundation(locationCode) && std::size_t(f) < Foundations.size()) return &Foundations[std::size_t(f)]._list;
    if (locationCode == Location::Waste) return &Waste;
    if (locationCode == Location::Stock) return &Stock;
    return nullptr;
}

void DeskData::_copy(const DeskData& desk) {
    if (&desk == this) {
        return;
    }
    Piles = desk.Piles;
    Waste = desk.Waste;
    Foundations = desk.Foundations;
    Stock = desk.Stock;
}
