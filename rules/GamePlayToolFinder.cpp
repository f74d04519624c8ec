// The move finder. It runs millions of times in the solver: no allocation beyond the caller's
// output vector, and the recursive usefulness checks only ask whether a move exists.
#include "rules/GamePlayTool.h"

#include "rules/LocationCodes.h"

#include <algorithm>

namespace {

// Statuses whose card may go up to a foundation.
bool MayGoToFoundation(cardStatus s) {
    return s == cardStatus::topOfPile || s == cardStatus::inFoundation || s == cardStatus::inWaste;
}

// The foundation rule against a non-empty foundation: same suit, one rank higher. Widened so
// that stray IDs from a hostile desk cannot overflow.
bool FitsOnFoundationTop(std::int32_t id, std::int32_t topId) {
    return static_cast<std::int64_t>(id) == static_cast<std::int64_t>(topId) + 4;
}

// The tableau rule: onto a card one rank higher of the opposite colour.
bool FitsOnPileTop(std::int32_t id, std::int32_t topId) {
    return Cards::Rank(topId) == Cards::Rank(id) + 1 && Cards::OppositeColour(id, topId);
}

std::size_t PileCount(const DeskData& d) {
    return std::min<std::size_t>(d.Piles.size(), Location::PileCount);
}
std::size_t FoundationCount(const DeskData& d) {
    return std::min<std::size_t>(d.Foundations.size(), Location::FoundationCount);
}

MoveData MakeMove(const CardData& f, int location, std::size_t index) {
    return MoveData(f, CardData(f.ID, f.status, location, static_cast<std::int32_t>(index)));
}

// What the finder needs of the desk, read once per call: the top card of every pile and
// foundation, with the pile tops' rank and colour worked out in advance.
struct Tops {
    int piles = 0;
    int foundations = 0;
    std::int32_t pileTop[Location::PileCount];
    std::int32_t pileTopRank[Location::PileCount];
    std::int32_t pileTopColour[Location::PileCount];
    std::int32_t pileSize[Location::PileCount];
    std::int32_t foundationTop[Location::FoundationCount];
    std::int32_t foundationSize[Location::FoundationCount];
    // For desks whose pile tops are all real cards: bit p of accepts[rank][colour] is set when
    // pile p's top has that rank and colour, so a card finds its targets without a scan.
    bool topsAreCards = true;
    std::uint8_t accepts[13][2] = {};
    unsigned emptyPiles = 0;

    explicit Tops(const DeskData& d) {
        piles = static_cast<int>(PileCount(d));
        foundations = static_cast<int>(FoundationCount(d));
        for (int p = 0; p < piles; ++p) {
            const auto& l = d.Piles[static_cast<std::size_t>(p)]._list;
            pileSize[p] = static_cast<std::int32_t>(l.size());
            pileTop[p] = l.empty() ? 0 : l.back().ID;
            pileTopRank[p] = Cards::Rank(pileTop[p]);
            pileTopColour[p] = Cards::Colour(pileTop[p]);
            if (l.empty()) {
                emptyPiles |= 1u << p;
                continue;
            }
            if (Cards::IsValidID(pileTop[p])) {
                accepts[pileTopRank[p]][pileTopColour[p]] |= static_cast<std::uint8_t>(1u << p);
            } else {
                topsAreCards = false;
            }
        }
        for (int k = 0; k < foundations; ++k) {
            const auto& l = d.Foundations[static_cast<std::size_t>(k)]._list;
            foundationSize[k] = static_cast<std::int32_t>(l.size());
            foundationTop[k] = l.empty() ? 0 : l.back().ID;
        }
    }
};

// Shared body of findMove and hasMove. With out == nullptr it stops at the first move found.
bool FindMoveImpl(const CardData& f, const DeskData& d, const Tops& t, std::vector<MoveData>* out) {
    bool any = false;
    if (MayGoToFoundation(f.status)) {
        for (int k = 0; k < t.foundations; ++k) {
            if (t.foundationSize[k] == 0) {
                if (Cards::IsAce(f.ID) && f.status != cardStatus::inFoundation) {
                    // An Ace gets exactly one move: the first empty foundation.
                    if (out) out->push_back(MakeMove(f, Location::FirstFoundation + k, 0));
                    return true;
                }
            } else if (FitsOnFoundationTop(f.ID, t.foundationTop[k])) {
                if (!out) return true;
                out->push_back(MakeMove(f, Location::FirstFoundation + k, static_cast<std::size_t>(t.foundationSize[k])));
                any = true;
            }
        }
    }
    const bool fromPile = Location::IsPile(f.LocationCode);
    const std::int32_t wantRank = Cards::Rank(f.ID) + 1;
    const std::int32_t colour = Cards::Colour(f.ID);
    // Piles worth a look, lowest first: with real cards only the ones whose top takes this
    // card, and the empty ones for a King; otherwise every pile.
    unsigned candidates = (1u << t.piles) - 1u;
    if (t.topsAreCards && Cards::IsValidID(f.ID)) {
        candidates = (wantRank < 13 ? t.accepts[wantRank][1 - colour] : 0u) | (Cards::IsKing(f.ID) ? t.emptyPiles : 0u);
    }
    if (fromPile) candidates &= ~(1u << f.LocationCode);
    for (; candidates != 0; candidates &= candidates - 1) {
        const int p = __builtin_ctz(candidates);
        if (t.pileSize[p] == 0) {
            // A King moves to an empty pile only when that frees something: from the waste, or
            // from above other cards of a pile.
            if (Cards::IsKing(f.ID) && (f.LocationCode == Location::Waste || (fromPile && f.index > 0))) {
                if (!out) return true;
                out->push_back(MakeMove(f, p, 0));
                any = true;
            }
            continue;
        }
        if (t.pileTopRank[p] != wantRank || t.pileTopColour[p] == colour) continue;
        if (fromPile && f.index > 0) {
            // Twin filter: shifting a run from one card onto its twin (same rank and colour)
            // gains nothing unless the twin left behind can move on.
            const auto& own = d.Piles[static_cast<std::size_t>(f.LocationCode)]._list;
            const auto below = static_cast<std::size_t>(f.index - 1);
            if (below < own.size()) {
                const CardData& b = own[below];
                if (Cards::IsFaceUpInPile(b.status) && Cards::Rank(b.ID) == t.pileTopRank[p]) {
                    // The probe looks only lower in the pile, so the recursion always ends.
                    CardData probe(b.ID, cardStatus::topOfPile, f.LocationCode, static_cast<std::int32_t>(below));
                    if (!FindMoveImpl(probe, d, t, nullptr)) continue;
                }
            }
        }
        if (!out) return true;
        out->push_back(MakeMove(f, p, static_cast<std::size_t>(t.pileSize[p])));
        any = true;
    }
    return any;
}

// Whether moving `f` down from its foundation would make room for a pile head that has
// nowhere else to go: a head one rank lower, of the opposite colour, with no move of its own.
bool FoundationMoveIsUseful(const CardData& f, const DeskData& d, const Tops& t) {
    for (int p = 0; p < t.piles; ++p) {
        const auto& pile = d.Piles[static_cast<std::size_t>(p)]._list;
        auto head = std::find_if(pile.begin(), pile.end(),
                                 [](const CardData& c) { return c.status != cardStatus::unshowedInPlie; });
        if (head == pile.end()) continue;
        const std::int32_t h = head->ID;
        if (Cards::Rank(h) != Cards::Rank(f.ID) - 1 || !Cards::OppositeColour(h, f.ID)) continue;
        CardData probe(h, cardStatus::inWaste, Location::Waste, 0);
        if (!FindMoveImpl(probe, d, t, nullptr)) return true;
    }
    return false;
}

void FindMoveFromFoudationImpl(const CardData& F_from, const DeskData& d, const Tops& t, std::vector<MoveData>& out) {
    // The usefulness test does not depend on the target: work it out once, when first needed.
    int useful = -1;
    auto isUseful = [&] {
        if (useful < 0) useful = FoundationMoveIsUseful(F_from, d, t) ? 1 : 0;
        return useful == 1;
    };
    for (int p = 0; p < t.piles; ++p) {
        if (t.pileSize[p] == 0) {
            if (Cards::IsKing(F_from.ID) && isUseful()) out.push_back(MakeMove(F_from, p, 0));
        } else if (FitsOnPileTop(F_from.ID, t.pileTop[p]) && isUseful()) {
            out.push_back(MakeMove(F_from, p, static_cast<std::size_t>(t.pileSize[p])));
        }
    }
}

} // namespace

std::vector<MoveData> GamePlayTool::findMove(const CardData& F_from, const DeskData& F_deskData) {
    std::vector<MoveData> out;
    FindMoveImpl(F_from, F_deskData, Tops(F_deskData), &out);
    return out;
}

void GamePlayTool::findMove(const CardData& F_from, const DeskData& F_deskData, std::vector<MoveData>& out) {
    FindMoveImpl(F_from, F_deskData, Tops(F_deskData), &out);
}

bool GamePlayTool::hasMove(const CardData& F_from, const DeskData& F_deskData) {
    return FindMoveImpl(F_from, F_deskData, Tops(F_deskData), nullptr);
}

std::vector<MoveData> GamePlayTool::findAllMove(const DeskData& F_deskData, bool isFoudationMoveDown) {
    std::vector<MoveData> out;
    findAllMove(F_deskData, isFoudationMoveDown, out);
    return out;
}

void GamePlayTool::findAllMove(const DeskData& F_deskData, bool isFoudationMoveDown, std::vector<MoveData>& out) {
    out.clear();
    const Tops t(F_deskData);
    for (int p = 0; p < t.piles; ++p) {
        for (const CardData& c : F_deskData.Piles[static_cast<std::size_t>(p)]._list) {
            if (Cards::IsFaceUpInPile(c.status)) FindMoveImpl(c, F_deskData, t, &out);
        }
    }
    if (!F_deskData.Waste.empty()) FindMoveImpl(F_deskData.Waste.back(), F_deskData, t, &out);
    if (isFoudationMoveDown) {
        for (int k = 0; k < t.foundations; ++k) {
            const auto& fl = F_deskData.Foundations[static_cast<std::size_t>(k)]._list;
            if (!fl.empty()) FindMoveFromFoudationImpl(fl.back(), F_deskData, t, out);
        }
    }
}

std::vector<MoveData> GamePlayTool::findMoveFromFoudation(const CardData& F_from, const DeskData& F_deskData) {
    std::vector<MoveData> out;
    findMoveFromFoudation(F_from, F_deskData, out);
    return out;
}

void GamePlayTool::findMoveFromFoudation(const CardData& F_from, const DeskData& F_deskData,
                                         std::vector<MoveData>& out) {
    FindMoveFromFoudationImpl(F_from, F_deskData, Tops(F_deskData), out);
}

MoveData GamePlayTool::findMoveClick(const CardData& F_from, const DeskData& F_deskData) {
    if (MayGoToFoundation(F_from.status)) {
        const std::size_t nf = FoundationCount(F_deskData);
        for (std::size_t k = 0; k < nf; ++k) {
            const auto& fl = F_deskData.Foundations[k]._list;
            const int loc = Location::FirstFoundation + static_cast<int>(k);
            if (fl.empty()) {
                if (Cards::IsAce(F_from.ID) && F_from.status != cardStatus::inFoundation) return MakeMove(F_from, loc, 0);
            } else if (FitsOnFoundationTop(F_from.ID, fl.back().ID)) {
                return MakeMove(F_from, loc, fl.size());
            }
        }
    }
    const bool fromPile = Location::IsPile(F_from.LocationCode);
    const std::size_t np = PileCount(F_deskData);
    for (std::size_t p = 0; p < np; ++p) {
        if (fromPile && static_cast<int>(p) == F_from.LocationCode) continue;
        const auto& pile = F_deskData.Piles[p]._list;
        if (pile.empty()) {
            if (Cards::IsKing(F_from.ID)) return MakeMove(F_from, static_cast<int>(p), 0);
        } else if (FitsOnPileTop(F_from.ID, pile.back().ID)) {
            return MakeMove(F_from, static_cast<int>(p), pile.size());
        }
    }
    return MakeMove(F_from, Location::None, 0);
}

bool GamePlayTool::CanPlace(const DeskData& F_deskData, const CardData& F_from, int TolocationCode) {
    const int from = F_from.LocationCode;
    if (from == TolocationCode || F_from.index < 0) return false;
    const std::vector<CardData>* source = nullptr;
    if (Location::IsPile(from) && std::size_t(from) < PileCount(F_deskData))
        source = &F_deskData.Piles[std::size_t(from)]._list;
    else if (Location::IsFoundation(from) && std::size_t(from - Location::FirstFoundation) < FoundationCount(F_deskData))
        source = &F_deskData.Foundations[std::size_t(from - Location::FirstFoundation)]._list;
    else if (from == Location::Waste)
        source = &F_deskData.Waste;
    if (!source || std::size_t(F_from.index) >= source->size()) return false;
    const CardData& card = (*source)[std::size_t(F_from.index)];
    if (card.ID != F_from.ID || card.status == cardStatus::unshowedInPlie) return false;
    const bool alone = std::size_t(F_from.index) + 1 == source->size();
    if (!alone && !Location::IsPile(from)) return false; // only the top of the waste or a foundation moves

    if (Location::IsFoundation(TolocationCode)) {
        const std::size_t k = std::size_t(TolocationCode - Location::FirstFoundation);
        if (k >= FoundationCount(F_deskData) || !alone || Location::IsFoundation(from)) return false;
        const auto& target = F_deskData.Foundations[k]._list;
        return target.empty() ? Cards::IsAce(card.ID) : FitsOnFoundationTop(card.ID, target.back().ID);
    }
    if (Location::IsPile(TolocationCode) && std::size_t(TolocationCode) < PileCount(F_deskData)) {
        const auto& target = F_deskData.Piles[std::size_t(TolocationCode)]._list;
        if (target.empty()) return Cards::IsKing(card.ID);
        return target.back().status != cardStatus::unshowedInPlie && FitsOnPileTop(card.ID, target.back().ID);
    }
    return false;
}
