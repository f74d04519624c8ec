/*
 * Turns deck codes into desks, tests desks for the end of the game and plays recorded games back.
 * A code read from text passes CheckDeckCode before it reaches the caller, and MakeDeskData checks
 * again because it can be called with any list. LoadReplay puts the dealt desk in
 * `runtimeDeskdata`, and ReplayStep then changes that desk through Roll or Move. LoadReplay must
 * therefore come first, and steps must be given in recorded order, since each one refers to the
 * desk the previous one left.
 */
#include "rules/GamePlayTool.h"

#include "rules/GameRules.h"
#include "rules/LocationCodes.h"
#include "rules/RulesJson.h"
#include "rules/RulesLog.h"

#include <algorithm>
#include <array>

std::string GamePlayTool::CheckDeckCode(const std::vector<std::int32_t>& deckCode) {
    if (deckCode.size() != 52) {
        return "a deck code holds 52 card IDs, this one " + std::to_string(deckCode.size());
    }
    std::array<bool, 52> seen{};
    for (std::size_t i = 0; i < deckCode.size(); ++i) {
        std::int32_t id = deckCode[i];
        if (!Cards::IsValidID(id)) {
            return "card ID " + std::to_string(id) + " at position " + std::to_string(i) + " is not 0-51";
        }
        if (seen[static_cast<std::size_t>(id)]) {
            return "card ID " + std::to_string(id) + " occurs twice";
        }
        seen[static_cast<std::size_t>(id)] = true;
    }
    // 52 entries, all in 0-51 and none twice, leave no room for a missing card, so no separate
    // test is needed.
    return {};
}

bool GamePlayTool::ReadDeckCode(std::string_view text, std::vector<std::int32_t>& deckCode, std::string* error) {
    intList code;
    std::string why;
    if (!RulesJson::FromText(text, code, &why)) {
        if (error) *error = "deck code file: " + why;
        return false;
    }
    if (why = CheckDeckCode(code.list); !why.empty()) {
        if (error) *error = "deck code file: " + why;
        return false;
    }
    // The caller's list is touched only here, after parsing and checking have both succeeded on
    // the local copy.
    deckCode = std::move(code.list);
    return true;
}

std::string GamePlayTool::DeckCodeText(const std::vector<std::int32_t>& deckCode) {
    return RulesJson::ToText(intList(deckCode));
}

DeskData GamePlayTool::MakeDeskData(const std::vector<std::int32_t>& deckCode) {
    DeskData desk;
    desk.Makenew();
    if (std::string why = CheckDeckCode(deckCode); !why.empty()) {
        RulesLog::Error("deck code refused: " + why);
        return desk;
    }
    std::size_t next = 0;
    for (int p = 0; p < Location::PileCount; ++p) {
        auto& pile = desk.Piles[static_cast<std::size_t>(p)]._list;
        // Pile 2, for example, takes entries 3, 4 and 5 of the code, and entry 5 is the face-up
        // one. The seven piles use 1 + 2 + ... + 7 = 28 entries.
        for (int j = 0; j <= p; ++j) {
            cardStatus status = (j == p) ? cardStatus::topOfPile : cardStatus::unshowedInPlie;
            pile.emplace_back(deckCode[next++], status, p, static_cast<std::int32_t>(pile.size()));
        }
    }
    while (next < deckCode.size()) {
        // The size before the append is the new card's index. Entry 28 becomes Stock[0], the first
        // card Roll deals, as Roll takes from the front.
        desk.Stock.emplace_back(deckCode[next++], cardStatus::inStock, Location::Stock,
                                static_cast<std::int32_t>(desk.Stock.size()));
    }
    return desk;
}

bool GamePlayTool::IsSureWin(const DeskData& deskData, bool isDraw1, bool isVegas) {
    for (const auto& pile : deskData.Piles) {
        for (const CardData& c : pile._list) {
            if (c.status == cardStatus::unshowedInPlie) return false;
        }
    }
    // Draw-one outside Vegas skips this limit: Roll turns the stock one card at a time and can
    // recycle it, so each card gets its turn on top.
    if ((!isDraw1 || isVegas) && deskData.Waste.size() + deskData.Stock.size() > 1) return false;
    return true;
}

bool GamePlayTool::CheckisDone(const DeskData& deskData) {
    // Without this test a desk with no foundations would skip the loop and count as done.
    if (deskData.Foundations.size() < static_cast<std::size_t>(Location::FoundationCount)) return false;
    for (const auto& f : deskData.Foundations) {
        if (f._list.size() < 13) return false;
    }
    return true;
}

void GamePlayTool::LoadReplay(const std::vector<std::int32_t>& deckCode, const std::vector<MoveData>& moves) {
    runtimeDeskdata = MakeDeskData(deckCode);
    ReplayMoveData = moves;
}

bool GamePlayTool::Move(const CardData& from, const CardData& to) {
    // The same desk change as a played move; a replay scores nothing.
    return GameRules::MoveDeskData(runtimeDeskdata, from, to, true).applied;
}

void GamePlayTool::Roll(bool isDraw1) {
    DeskData& d = runtimeDeskdata;
    if (!d.Stock.empty()) {
        const std::size_t n = isDraw1 ? 1 : std::min<std::size_t>(3, d.Stock.size());
        // Insert before erasing, as the range still points into the stock. A draw-three stock of
        // five deals 3, then 2; the last card dealt is the top of the waste.
        d.Waste.insert(d.Waste.end(), d.Stock.begin(), d.Stock.begin() + static_cast<std::ptrdiff_t>(n));
        d.Stock.erase(d.Stock.begin(), d.Stock.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
        // No reversal is needed: cards leave the front of the stock and join the back of the
        // waste, so the next pass repeats the same order.
        d.Stock = std::move(d.Waste);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        d.Waste.clear();
    }
    // Every stock and waste record keeps the index of its place, also after a recycle.
    for (std::size_t j = 0; j < d.Waste.size(); ++j) d.Waste[j] = CardData(d.Waste[j].ID, cardStatus::inWaste, Location::Waste, static_cast<std::int32_t>(j));
    for (std::size_t j = 0; j < d.Stock.size(); ++j) d.Stock[j] = CardData(d.Stock[j].ID, cardStatus::inStock, Location::Stock, static_cast<std::int32_t>(j));
}

bool GamePlayTool::ReplayStep(const MoveData& step, bool isDraw1) {
    // A press is known by its target alone; `step.from` is not read, and the answer is true even
    // when stock and waste are both empty.
    if (step.to.LocationCode == Location::Waste) {
        Roll(isDraw1);
        return true;
    }
    return Move(step.from, step.to);
}
