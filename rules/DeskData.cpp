#include "rules/DeskData.h"

#include "rules/LocationCodes.h"

void DeskData::Makenew() {
    Piles.assign(Location::PileCount, CardDataList{});
    Waste.clear();
    Foundations.assign(Location::FoundationCount, CardDataList{});
    Stock.clear();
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
