#include "tests/exact/ExactTestSupport.h"

#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "rules/RulesJson.h"
#include "solver/exact/StoredLine.h"
#include "solver/tool/LibraryFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>

namespace exacttest {

namespace fs = std::filesystem;

std::vector<LibraryDeal> LoadLibrary(int draw, std::size_t first, std::size_t stride, std::size_t count) {
    const char* source = std::getenv("SOLITAIRE_SOURCE_DIR");
    const fs::path file = fs::path(source ? source : ".") / "resources" / "DeskData_DeskCode" /
                          ("results_draw" + std::to_string(draw) + ".jsonl.xz");
    std::string error;
    const auto packed = solver::ReadPackedResults(file, &error);
    std::vector<LibraryDeal> out;
    for (std::size_t i = first; i < packed.size() && out.size() < count; i += stride) {
        const auto& rec = packed[i].record;
        if (!rec.WinMove) continue;
        LibraryDeal deal;
        deal.path = packed[i].Path;
        deal.deck = rec.DeskCode;
        GamePlayTool replay;
        std::vector<MoveData> moves = exact::StoredMoves(*rec.WinMove);
        replay.LoadReplay(rec.DeskCode, moves);
        deal.desks.push_back(replay.runtimeDeskdata);
        for (const auto& m : moves) {
            replay.ReplayStep(m, draw == 1);
            deal.desks.push_back(replay.runtimeDeskdata);
        }
        deal.moves = std::move(moves);
        out.push_back(std::move(deal));
    }
    return out;
}

std::vector<exact::ExactAction> PlayerActions(const DeskData& desk, const exact::ExactRules& rules) {
    std::vector<exact::ExactAction> out;
    auto tryCard = [&](const CardData& c) {
        for (int t = 0; t <= Location::LastFoundation; ++t) {
            exact::ExactAction a;
            a.move.from = c;
            a.move.to = c;
            a.move.to.LocationCode = t;
            a.move.to.index = static_cast<int>(Location::IsPile(t) ? desk.Piles[static_cast<std::size_t>(t)]._list.size()
                                                                   : desk.Foundations[static_cast<std::size_t>(t - 7)]._list.size());
            if (exact::IsPlayerMove(desk, a.move)) out.push_back(a);
        }
    };
    for (const auto& p : desk.Piles) {
        for (const auto& c : p._list) {
            if (Cards::IsFaceUpInPile(c.status)) tryCard(c);
        }
    }
    if (!desk.Waste.empty()) tryCard(desk.Waste.back());
    for (const auto& f : desk.Foundations) {
        if (!f._list.empty()) tryCard(f._list.back());
    }
    DeskData probe = desk;
    int reroll = rules.rerollCount;
    exact::ExactAction press;
    press.stock = true;
    if (exact::ApplyAction(probe, rules, reroll, press)) out.push_back(press);
    return out;
}

std::optional<bool> NaiveReach(const DeskData& desk, const exact::ExactRules& rules,
                               const std::function<bool(const DeskData&)>& goal, std::size_t maxStates,
                               const std::function<bool(const exact::ExactAction&)>& allowed) {
    struct Node {
        DeskData desk;
        int reroll;
    };
    // Outside Vegas the recycle counter only counts penalties, so it is no part of the position.
    auto key = [&](const Node& n) {
        // Every list as its cards' ID and status, in place order: the whole record but its
        // location fields, which follow from the place.
        std::string k;
        auto list = [&](const std::vector<CardData>& l) {
            for (const auto& c : l) {
                k.push_back(static_cast<char>(c.ID));
                k.push_back(static_cast<char>(c.status));
            }
            k.push_back('|');
        };
        for (const auto& p : n.desk.Piles) list(p._list);
        for (const auto& f : n.desk.Foundations) list(f._list);
        list(n.desk.Waste);
        list(n.desk.Stock);
        if (rules.vegas) k.push_back(static_cast<char>('0' + n.reroll));
        return k;
    };
    std::unordered_set<std::string> seen;
    // Depth first: a win shows up early, a loss needs the whole space either way.
    std::vector<Node> open;
    open.push_back({desk, rules.rerollCount});
    seen.insert(key(open.back()));
    if (goal(desk)) return true;
    while (!open.empty()) {
        Node n = std::move(open.back());
        open.pop_back();
        exact::ExactRules here = rules;
        here.rerollCount = n.reroll;
        for (const auto& a : PlayerActions(n.desk, here)) {
            if (allowed && !allowed(a)) continue;
            Node child{n.desk, n.reroll};
            if (!exact::ApplyAction(child.desk, here, child.reroll, a)) continue;
            if (seen.insert(key(child)).second) {
                if (goal(child.desk)) return true;
                if (seen.size() > maxStates) return std::nullopt;
                open.push_back(std::move(child));
            }
        }
    }
    return false;
}

bool AllHome(const DeskData& desk) {
    bool rest = desk.Waste.empty() && desk.Stock.empty();
    for (const auto& p : desk.Piles) rest = rest && p._list.empty();
    return rest;
}

namespace {

// The first `talon` of `cards` to the waste (a random share) and the stock; returns how many it took.
std::size_t DealTalon(solver::SolverRng& rng, DeskData& desk, const std::vector<int>& cards, int talon) {
    std::size_t next = 0;
    const int waste = talon > 0 ? rng.Range(talon + 1) : 0;
    for (int k = 0; k < talon; ++k) {
        const int id = cards[next++];
        if (k < waste) {
            desk.Waste.emplace_back(id, cardStatus::inWaste, Location::Waste, static_cast<int>(desk.Waste.size()));
        } else {
            desk.Stock.emplace_back(id, cardStatus::inStock, Location::Stock, static_cast<int>(desk.Stock.size()));
        }
    }
    return next;
}

// `cards` from `next` on over the first `used` piles at random (over what they hold), each
// pile's last card face up.
void DealPiles(solver::SolverRng& rng, DeskData& desk, const std::vector<int>& cards, std::size_t next, int used) {
    while (next < cards.size()) {
        desk.Piles[static_cast<std::size_t>(rng.Range(used))]._list.emplace_back(cards[next++], cardStatus::unshowedInPlie, 0, 0);
    }
    for (int p = 0; p < 7; ++p) {
        auto& pile = desk.Piles[static_cast<std::size_t>(p)]._list;
        for (std::size_t j = 0; j < pile.size(); ++j) {
            pile[j].LocationCode = p;
            pile[j].index = static_cast<int>(j);
            pile[j].status = j + 1 == pile.size() ? cardStatus::topOfPile : cardStatus::unshowedInPlie;
        }
    }
}

// Deals `cards` in order: the first `talon` to the stock and waste, the rest over the first
// `used` piles at random, each pile's last card face up.
void Deal(solver::SolverRng& rng, DeskData& desk, const std::vector<int>& cards, int talon, int used) {
    DealPiles(rng, desk, cards, DealTalon(rng, desk, cards, talon), used);
}

} // namespace

DeskData ReducedPosition(solver::SolverRng& rng, int ranks) {
    DeskData desk;
    desk.Makenew();
    std::vector<int> rest;
    for (int s = 0; s < 4; ++s) {
        const int home = rng.Range(std::min(3, ranks));
        for (int r = 0; r < home; ++r) {
            desk.Foundations[static_cast<std::size_t>(s)]._list.emplace_back(r * 4 + s, cardStatus::inFoundation, 7 + s, r);
        }
        for (int r = home; r < ranks; ++r) rest.push_back(r * 4 + s);
    }
    for (std::size_t i = rest.size(); i > 1; --i) std::swap(rest[i - 1], rest[static_cast<std::size_t>(rng.Range(static_cast<int>(i)))]);
    Deal(rng, desk, rest, rng.Range(static_cast<int>(rest.size()) / 2 + 1), 1 + rng.Range(4));
    return desk;
}

DeskData RandomPosition(solver::SolverRng& rng, int left, bool buryNext) {
    DeskData desk;
    desk.Makenew();
    // Home counts that leave `left` cards out, spread unevenly over the suits.
    std::array<int, 4> out{0, 0, 0, 0};
    for (int k = 0; k < left; ++k) {
        int s = rng.Range(4);
        while (out[static_cast<std::size_t>(s)] == 13) s = (s + 1) % 4;
        ++out[static_cast<std::size_t>(s)];
    }
    std::vector<int> rest;
    for (int s = 0; s < 4; ++s) {
        const int home = 13 - out[static_cast<std::size_t>(s)];
        for (int r = 0; r < home; ++r) {
            desk.Foundations[static_cast<std::size_t>(s)]._list.emplace_back(r * 4 + s, cardStatus::inFoundation, 7 + s, r);
        }
        for (int r = home; r < 13; ++r) rest.push_back(r * 4 + s);
    }
    for (std::size_t i = rest.size(); i > 1; --i) std::swap(rest[i - 1], rest[static_cast<std::size_t>(rng.Range(static_cast<int>(i)))]);
    if (buryNext) {
        // The lowest card of each suit still out goes under a pile of its own, with a card on it.
        std::vector<int> next;
        for (int s = 0; s < 4; ++s) {
            if (out[static_cast<std::size_t>(s)] > 0) next.push_back((13 - out[static_cast<std::size_t>(s)]) * 4 + s);
        }
        std::vector<int> others;
        for (int id : rest) {
            if (std::find(next.begin(), next.end(), id) == next.end()) others.push_back(id);
        }
        if (others.size() >= next.size()) {
            for (std::size_t k = 0; k < next.size(); ++k) {
                desk.Piles[k]._list.emplace_back(next[k], cardStatus::unshowedInPlie, 0, 0);
                desk.Piles[k]._list.emplace_back(others[k], cardStatus::unshowedInPlie, 0, 0);
            }
            rest.assign(others.begin() + static_cast<std::ptrdiff_t>(next.size()), others.end());
        }
    }
    // About a third to the stock and waste, the rest over the piles.
    const int talon = rng.Range(static_cast<int>(rest.size()) / 2 + 1);
    const std::size_t next = DealTalon(rng, desk, rest, talon);
    // Few piles in use, so that cards bury each other and some positions are lost.
    const int used = 1 + rng.Range(4);
    DealPiles(rng, desk, rest, next, used);
    return desk;
}

} // namespace exacttest
