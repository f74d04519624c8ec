#pragma once
// One card record and its status. A card is an ID 0-51: rank = ID / 4 (0 Ace ... 12 King),
// suit = ID % 4; suits 0 and 1 share one colour, 2 and 3 the other.
#include "rules/FieldBounds.h"

#include <cstdint>

namespace Merolk::Solitaire::Gameplay::Cards::CardInfo {

enum class cardStatus : std::int32_t {
    topOfPile = 0,
    showedInPlieButNotTop = 1,
    unshowedInPlie = 2,
    inFoundation = 3,
    inWaste = 4,
    inStock = 5,
};

struct CardData {
    std::int32_t ID = 0;
    cardStatus status = cardStatus::topOfPile;
    std::int32_t LocationCode = 0;
    std::int32_t index = 0;

    CardData() = default;
    CardData(const CardData&) = default;
    CardData& operator=(const CardData&) = default;
    CardData(std::int32_t id, cardStatus st) : ID(id), status(st) {}
    CardData(std::int32_t id, cardStatus st, std::int32_t locationCode, std::int32_t idx)
        : ID(id), status(st), LocationCode(locationCode), index(idx) {}

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("ID", self.ID);
        v("status", self.status, RecordJson::Range{0, 5});
        v("LocationCode", self.LocationCode);
        v("index", self.index);
    }

    friend bool operator==(const CardData&, const CardData&) = default;
};

} // namespace Merolk::Solitaire::Gameplay::Cards::CardInfo

// The records are used everywhere in the game; spare every caller the long namespace.
using Merolk::Solitaire::Gameplay::Cards::CardInfo::CardData;
using Merolk::Solitaire::Gameplay::Cards::CardInfo::cardStatus;

namespace Cards {

constexpr int Rank(int id) { return id / 4; }
constexpr int Suit(int id) { return id % 4; }
// 0 for suits 0 and 1, 1 for suits 2 and 3.
constexpr int Colour(int id) { return (id % 4) >> 1; }
constexpr bool OppositeColour(int a, int b) { return Colour(a) != Colour(b); }
constexpr bool IsAce(int id) { return id >= 0 && id <= 3; }
constexpr bool IsKing(int id) { return id >= 48; }
constexpr bool IsValidID(int id) { return id >= 0 && id <= 51; }
constexpr bool IsFaceUpInPile(cardStatus s) {
    return s == cardStatus::topOfPile || s == cardStatus::showedInPlieButNotTop;
}

} // namespace Cards
