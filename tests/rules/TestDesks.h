#pragma once
// Small helpers to build desks for rule tests.
#include "rules/DeskData.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"
#include "rules/RulesJson.h"
#include "rules/RulesLog.h"

#include <ostream>

#include <string>
#include <utility>
#include <vector>

namespace testdesk {

// Card ID from a rank 1 (Ace) to 13 (King) and a suit 0-3. Suits 0 and 1 are "black" here,
// 2 and 3 "red".
constexpr int ID(int rank, int suit) { return (rank - 1) * 4 + suit; }

struct PileCard {
    int id;
    bool up;
};

// A desk from its piles (deepest first), foundations (filled from the Ace up to the given
// rank, suit = the foundation's position unless given), waste and stock. Statuses and places
// are set from where each card lies.
struct Builder {
    std::vector<std::vector<PileCard>> piles = std::vector<std::vector<PileCard>>(7);
    std::vector<std::pair<int, int>> foundations = std::vector<std::pair<int, int>>(4, {0, -1}); // (top rank, suit)
    std::vector<int> waste;
    std::vector<int> stock;

    Builder& Pile(int p, std::vector<PileCard> cards) {
        piles[static_cast<std::size_t>(p)] = std::move(cards);
        return *this;
    }
    Builder& Foundation(int k, int topRank, int suit) {
        foundations[static_cast<std::size_t>(k)] = {topRank, suit};
        return *this;
    }
    Builder& Waste(std::vector<int> ids) {
        waste = std::move(ids);
        return *this;
    }
    Builder& Stock(std::vector<int> ids) {
        stock = std::move(ids);
        return *this;
    }

    DeskData Build() const {
        DeskData d;
        d.Makenew();
        for (std::size_t p = 0; p < 7; ++p) {
            const auto& src = piles[p];
            for (std::size_t j = 0; j < src.size(); ++j) {
                cardStatus s = !src[j].up                ? cardStatus::unshowedInPlie
                               : (j + 1 == src.size())   ? cardStatus::topOfPile
                                                         : cardStatus::showedInPlieButNotTop;
                d.Piles[p]._list.emplace_back(src[j].id, s);
            }
        }
        for (std::size_t k = 0; k < 4; ++k) {
            auto [top, suit] = foundations[k];
            for (int r = 1; r <= top; ++r) d.Foundations[k]._list.emplace_back(ID(r, suit), cardStatus::inFoundation);
        }
        for (int id : waste) d.Waste.emplace_back(id, cardStatus::inWaste);
        for (int id : stock) d.Stock.emplace_back(id, cardStatus::inStock);
        GameRules::UpdateCurrentDeskData(d);
        return d;
    }
};

inline std::vector<PileCard> Up(std::vector<int> ids) {
    std::vector<PileCard> v;
    for (int id : ids) v.push_back({id, true});
    return v;
}

// Collects rule log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        m_previous = RulesLog::SetSink([this](RulesLog::Level level, std::string_view text) {
            lines.emplace_back(level, std::string(text));
        });
    }
    ~LogCapture() { RulesLog::SetSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<RulesLog::Level, std::string>> lines;

private:
    RulesLog::Sink m_previous;
};

inline std::vector<int> Targets(const std::vector<MoveData>& moves) {
    std::vector<int> t;
    for (const auto& m : moves) t.push_back(m.to.LocationCode);
    return t;
}

} // namespace testdesk

// Readable failure messages.
namespace Merolk::Solitaire::Gameplay::Cards::CardInfo {
inline void PrintTo(const CardData& c, std::ostream* os) { *os << RulesJson::ToText(c); }
} // namespace Merolk::Solitaire::Gameplay::Cards::CardInfo
inline void PrintTo(const MoveData& m, std::ostream* os) { *os << RulesJson::ToText(m); }
