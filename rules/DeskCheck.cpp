/*
 * Walks a whole desk and returns a text for the first fault, or an empty string when there is
 * none. Check first settles the number of piles and foundations, then visits piles, foundations,
 * waste and stock in that order. CheckRecord tests what holds for a card anywhere, and the loops
 * add the status and sequence rules of each place. One `seen` table is shared by all the loops, so
 * a card that lies in two places is caught at the second. The last loop reads that table to find
 * cards that lie nowhere.
 */
#include "rules/DeskCheck.h"

#include "rules/LocationCodes.h"

#include <array>

namespace DeskCheck {
namespace {

// The waste and the stock have no number of their own and pass k = 0, which gives for example
// "waste 0 position 3".
std::string Where(const char* place, std::size_t k, std::size_t j) {
    return std::string(place) + " " + std::to_string(k) + " position " + std::to_string(j);
}

// Common checks for every record: a card ID seen once, location and index as placed.
std::string CheckRecord(const CardData& c, int location, std::size_t index, std::array<bool, 52>& seen,
                        const std::string& where) {
    // This test must come first, because the ID is used as an index into `seen` right after it.
    if (!Cards::IsValidID(c.ID)) {
        return where + ": card ID " + std::to_string(c.ID) + " is not 0-51";
    }
    if (seen[static_cast<std::size_t>(c.ID)]) {
        return where + ": card ID " + std::to_string(c.ID) + " occurs twice";
    }
    seen[static_cast<std::size_t>(c.ID)] = true;
    if (c.LocationCode != location) {
        return where + ": card " + std::to_string(c.ID) + " has location " + std::to_string(c.LocationCode);
    }
    if (c.index < 0 || static_cast<std::size_t>(c.index) != index) {
        return where + ": card " + std::to_string(c.ID) + " has index " + std::to_string(c.index);
    }
    return {};
}

} // namespace

std::string Check(const DeskData& desk) {
    if (desk.Piles.size() != static_cast<std::size_t>(Location::PileCount)) {
        return "the desk has " + std::to_string(desk.Piles.size()) + " piles, not 7";
    }
    if (desk.Foundations.size() != static_cast<std::size_t>(Location::FoundationCount)) {
        return "the desk has " + std::to_string(desk.Foundations.size()) + " foundations, not 4";
    }
    std::array<bool, 52> seen{};
    for (std::size_t p = 0; p < desk.Piles.size(); ++p) {
        const auto& pile = desk.Piles[p]._list;
        bool faceUp = false;
        for (std::size_t j = 0; j < pile.size(); ++j) {
            const CardData& c = pile[j];
            std::string where = Where("pile", p, j);
            if (auto e = CheckRecord(c, static_cast<int>(p), j, seen, where); !e.empty()) return e;
            const bool last = j + 1 == pile.size();
            // An empty pile never gets here and is valid. A pile of four with two cards face down
            // must read unshowedInPlie, unshowedInPlie, showedInPlieButNotTop, topOfPile; a single
            // card must be topOfPile.
            switch (c.status) {
            case cardStatus::unshowedInPlie:
                if (faceUp) return where + ": a face-down card lies on a face-up one";
                if (last) return where + ": the top card of a pile is face down";
                break;
            case cardStatus::topOfPile:
                if (!last) return where + ": a card under another is marked as the top";
                break;
            case cardStatus::showedInPlieButNotTop:
                if (last) return where + ": the top card is not marked as the top";
                break;
            default:
                return where + ": status " + std::to_string(static_cast<int>(c.status)) + " in a pile";
            }
            if (c.status != cardStatus::unshowedInPlie) {
                // The first face-up card has no partner to match, as it may lie on any face-down
                // card or on the bare table. Once `faceUp` is set, j is at least 1, so pile[j - 1]
                // exists, and it is face up because a face-down card after the run has already
                // returned.
                if (faceUp) {
                    const CardData& below = pile[j - 1];
                    if (Cards::Rank(below.ID) != Cards::Rank(c.ID) + 1 || !Cards::OppositeColour(below.ID, c.ID)) {
                        return where + ": card " + std::to_string(c.ID) + " does not go on card " +
                               std::to_string(below.ID);
                    }
                }
                faceUp = true;
            }
        }
    }
    for (std::size_t k = 0; k < desk.Foundations.size(); ++k) {
        const auto& f = desk.Foundations[k]._list;
        for (std::size_t j = 0; j < f.size(); ++j) {
            const CardData& c = f[j];
            std::string where = Where("foundation", k, j);
            if (auto e = CheckRecord(c, Location::FirstFoundation + static_cast<int>(k), j, seen, where); !e.empty())
                return e;
            if (c.status != cardStatus::inFoundation) return where + ": a foundation card is not inFoundation";
            // At j = 0 the ID must equal its own suit number, which only an Ace satisfies. With
            // f[0].ID = 2, position 3 must hold 3 * 4 + 2 = 14. A fourteenth card would need an ID
            // above 51, which CheckRecord has already refused.
            if (c.ID != static_cast<int>(j) * 4 + Cards::Suit(f[0].ID)) {
                return where + ": card " + std::to_string(c.ID) + " is out of suit or rank order";
            }
        }
    }
    for (std::size_t j = 0; j < desk.Waste.size(); ++j) {
        std::string where = Where("waste", 0, j);
        if (auto e = CheckRecord(desk.Waste[j], Location::Waste, j, seen, where); !e.empty()) return e;
        if (desk.Waste[j].status != cardStatus::inWaste) return where + ": a waste card is not inWaste";
    }
    for (std::size_t j = 0; j < desk.Stock.size(); ++j) {
        std::string where = Where("stock", 0, j);
        if (auto e = CheckRecord(desk.Stock[j], Location::Stock, j, seen, where); !e.empty()) return e;
        if (desk.Stock[j].status != cardStatus::inStock) return where + ": a stock card is not inStock";
    }
    // Duplicates and IDs out of range have returned by now, so a gap here is a card that no place
    // holds, and passing means exactly 52 cards.
    for (std::size_t id = 0; id < seen.size(); ++id) {
        if (!seen[id]) return "card ID " + std::to_string(id) + " is missing";
    }
    return {};
}

} // namespace DeskCheck
