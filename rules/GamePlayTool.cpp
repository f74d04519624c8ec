#include "rules/GamePlayTool.h"

#include "rules/LocationCodes.h"
#include "rules/RulesLog.h"

#include <array>

std::string GamePlayTool::CheckDeckCode(const std::vector<std::int32_t>& deckCode) {
    if (deckCode.size() != 52) {
        return "a deck code holds 52 card IDs, this one " + std::to_string(deckCode.size());
    }
    std::array<bool, 52> seen{};
    for (std::size_t i = 0; i < deckCode.size(); ++i) {
        std::int32_t id = deckCode[i];
        if (!Card::IsValidID(id)) {
            return "card ID " + std::to_string(id) + " at position " + std::to_string(i) + " is not 0-51";
        }
        if (seen[static_cast<std::size_t>(id)]) {
            return "card ID " + std::to_string(id) + " occurs twice";
        }
        seen[static_cast<std::size_t>(id)] = true;
    }
    return {};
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
        for (int j = 0; j <= p; ++j) {
            cardStatus status = (j == p) ? cardStatus::topOfPile : cardStatus::unshowedInPlie;
            pile.emplace_back(deckCode[next++], status, p, static_cast<std::int32_t>(pile.size()));
        }
    }
    while (next < deckCode.size()) {
        desk.Stock.emplace_back(deckCode[next++], cardStatus::inStock, Location::Stock,
                                static_cast<std::int32_t>(desk.Stock.size()));
    }
    return desk;
}
