// "No more moves" from what the player sees, against a plain search over the rules core's
// records for any foundation gain or turned card.
#include "solver/exact/VisibleMoves.h"
#include "tests/exact/ExactTestSupport.h"

#include "rules/GamePlayTool.h"
#include "rules/RulesJson.h"

#include <gtest/gtest.h>

namespace {

int Home(const DeskData& d) {
    int n = 0;
    for (const auto& f : d.Foundations) n += static_cast<int>(f._list.size());
    return n;
}
int Down(const DeskData& d) {
    int n = 0;
    for (const auto& p : d.Piles) {
        for (const auto& c : p._list) n += c.status == cardStatus::unshowedInPlie;
    }
    return n;
}

std::unordered_set<int> AllStock(const DeskData& d) {
    std::unordered_set<int> s;
    for (const auto& c : d.Stock) s.insert(c.ID);
    return s;
}

std::optional<bool> Progress(const DeskData& desk, const exact::ExactRules& rules) {
    const int home = Home(desk);
    const int down = Down(desk);
    return exacttest::NaiveReach(
        desk, rules, [&](const DeskData& d) { return Home(d) > home || Down(d) < down; }, 100000);
}

// Every Four home, the Fives and the Queens face down, Kings and Sixes on top, the rest of the
// deck in the stock: nothing can ever move in either draw. With `queenInTalon` the black Queen
// of suit 1 lies first in the stock instead: draw-one can play it on a red King, draw-three never
// brings it to the top (nothing leaves the talon, so every pass deals the same threes).
DeskData DeadStock(bool queenInTalon) {
    DeskData d;
    d.Makenew();
    for (int s = 0; s < 4; ++s) {
        for (int r = 0; r < 4; ++r) d.Foundations[static_cast<std::size_t>(s)]._list.emplace_back(r * 4 + s, cardStatus::inFoundation, 7 + s, r);
    }
    const std::vector<std::vector<int>> piles = {{16, 48}, {17, 49}, {18, 50}, {19, 51}, {44, 20}, {46, 21},
                                                 queenInTalon ? std::vector<int>{47, 22} : std::vector<int>{45, 47, 22}};
    for (int p = 0; p < 7; ++p) {
        auto& l = d.Piles[static_cast<std::size_t>(p)]._list;
        const auto& ids = piles[static_cast<std::size_t>(p)];
        for (std::size_t j = 0; j < ids.size(); ++j) {
            l.emplace_back(ids[j], j + 1 == ids.size() ? cardStatus::topOfPile : cardStatus::unshowedInPlie, p, static_cast<int>(j));
        }
    }
    std::vector<int> talon;
    if (queenInTalon) talon.push_back(45);
    talon.push_back(23);
    for (int id = 24; id < 44; ++id) talon.push_back(id);
    for (std::size_t i = 0; i < talon.size(); ++i) d.Stock.emplace_back(talon[i], cardStatus::inStock, 12, static_cast<int>(i));
    return d;
}

// The stuck desk with a few cards swapped between the piles, the stock and the waste, and part of
// the stock dealt to the waste: some stay stuck, some come loose.
DeskData Shaken(solver::SolverRng& rng) {
    DeskData d = DeadStock(rng.Range(2) == 0);
    std::vector<CardData*> slots;
    for (auto& p : d.Piles) {
        for (auto& c : p._list) slots.push_back(&c);
    }
    for (auto& c : d.Stock) slots.push_back(&c);
    for (int k = rng.Range(3); k > 0; --k) {
        std::swap(slots[static_cast<std::size_t>(rng.Range(static_cast<int>(slots.size())))]->ID,
                  slots[static_cast<std::size_t>(rng.Range(static_cast<int>(slots.size())))]->ID);
    }
    for (int k = rng.Range(static_cast<int>(d.Stock.size())); k > 0; --k) {
        CardData c = d.Stock.front();
        d.Stock.erase(d.Stock.begin());
        c.status = cardStatus::inWaste;
        c.LocationCode = 11;
        c.index = static_cast<int>(d.Waste.size());
        d.Waste.push_back(c);
    }
    for (std::size_t j = 0; j < d.Stock.size(); ++j) d.Stock[j].index = static_cast<int>(j);
    return d;
}

TEST(VisibleMoves, AgreesWithAPlainSearchOnATableOfPositions) {
    solver::SolverRng rng(77);
    int stuck = 0;
    int compared = 0;
    for (int n = 0; n < 400 && compared < 150; ++n) {
        const DeskData desk = n % 2 ? Shaken(rng) : exacttest::RandomPosition(rng, 12 + rng.Range(14), true);
        for (const bool draw1 : {true, false}) {
            const bool vegas = rng.Range(3) == 0;
            const exact::ExactRules rules{draw1, vegas, 0};
            const auto naive = Progress(desk, rules);
            if (!naive) continue;
            const bool none = exact::NoMoreMoves(desk, rules, AllStock(desk));
            ASSERT_EQ(none, !*naive) << "draw1 " << draw1 << " vegas " << vegas << "\n" << RulesJson::ToText(desk);
            stuck += none;
            ++compared;
        }
    }
    EXPECT_GE(compared, 150);
    EXPECT_GT(stuck, 5) << "the table should hold stuck desks";
}

TEST(VisibleMoves, ADeadStockInBothDrawsAndAnUnseenCard) {
    const DeskData dead = DeadStock(false);
    const DeskData deadInDrawThree = DeadStock(true);
    for (const bool draw1 : {true, false}) {
        const exact::ExactRules rules{draw1, false, 0};
        EXPECT_EQ(Progress(dead, rules), std::optional<bool>(false));
        EXPECT_TRUE(exact::NoMoreMoves(dead, rules, AllStock(dead))) << "draw1 " << draw1;
        EXPECT_EQ(Progress(deadInDrawThree, rules), std::optional<bool>(draw1));
        EXPECT_EQ(exact::NoMoreMoves(deadInDrawThree, rules, AllStock(deadInDrawThree)), !draw1) << "draw1 " << draw1;
        // Not every stock card seen: never claimed.
        auto seen = AllStock(dead);
        seen.erase(dead.Stock.front().ID);
        EXPECT_FALSE(exact::NoMoreMoves(dead, rules, seen));
    }
    // The opening deal always has something to do.
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
    const DeskData opening = GamePlayTool::MakeDeskData(deck);
    EXPECT_FALSE(exact::NoMoreMoves(opening, {true, false, 0}, AllStock(opening)));
}

} // namespace
