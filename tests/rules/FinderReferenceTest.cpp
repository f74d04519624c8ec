// The optimised move finder against a plain, literal transcription of the finder's rules, on
// desks met in random play (with foundation moves down, so every branch is reached).
#include "TestDesks.h"

#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace testdesk;

namespace {

namespace ref {

// Cards are numbered in groups of four per rank, so IDs 0 to 3 are the aces and 48 to 51 the
// kings.
bool IsAce(const CardData& c) { return c.ID <= 3; }
bool IsKing(const CardData& c) { return c.ID >= 48; }
bool Opposite(int a, int b) { return ((a % 4) < 2) != ((b % 4) < 2); }
// A card goes on one of the next higher rank and the other colour. Red 9 is 34 and black 10 is 37:
// 37 / 4 = 9 is one more than 34 / 4 = 8, and the remainders 1 and 2 lie on different sides of the
// colour split.
bool Tableau(int id, int top) { return top / 4 == id / 4 + 1 && Opposite(id, top); }
MoveData Mv(const CardData& f, int loc, int index) { return MoveData(f, CardData(f.ID, f.status, loc, index)); }

// Lists the moves worth making for one card, in a fixed order: foundations first, then piles from
// left to right. The order is part of the result, because the lists are compared element by
// element.
std::vector<MoveData> findMove(const CardData& f, const DeskData& d) {
    std::vector<MoveData> list;
    // Only a card with nothing on top of it may go to a foundation, so cards inside a run skip
    // this part.
    if (f.status == cardStatus::topOfPile || f.status == cardStatus::inFoundation || f.status == cardStatus::inWaste) {
        for (int k = 0; k < 4; ++k) {
            const auto& fl = d.Foundations[k]._list;
            if (fl.empty()) {
                if (IsAce(f) && f.status != cardStatus::inFoundation) {
                    list.push_back(Mv(f, 7 + k, 0));
                    // An ace goes to the first empty foundation and gets no other move, so equal
                    // choices are not listed four times.
                    return list;
                }
            } else if (f.ID == fl.back().ID + 4) {
                list.push_back(Mv(f, fl.back().LocationCode, fl.back().index + 1));
            }
        }
    }
    for (int p = 0; p < 7; ++p) {
        if (p == f.LocationCode) continue;
        const auto& pile = d.Piles[p]._list;
        if (pile.empty()) {
            // A king already at the bottom of a pile gains nothing from another empty pile, so a
            // pile king needs cards beneath it. A king from the waste qualifies too.
            if (IsKing(f) && (f.LocationCode == 11 || (f.LocationCode <= 6 && f.index > 0))) list.push_back(Mv(f, p, 0));
            continue;
        }
        const CardData& top = pile.back();
        if (!Tableau(f.ID, top.ID)) continue;
        if (f.LocationCode <= 6 && f.index > 0) {
            const CardData& below = d.Piles[f.LocationCode]._list[f.index - 1];
            // The card below is face-up and has the same rank as the target, so the move would
            // only swap one parent for an equal one. It is kept only if the card it uncovers can
            // then move itself. The probe sits one index lower each time, so the recursion ends.
            if (below.status != cardStatus::unshowedInPlie && below.ID / 4 == top.ID / 4) {
                CardData probe(below.ID, cardStatus::topOfPile, below.LocationCode, below.index);
                if (findMove(probe, d).empty()) continue;
            }
        }
        list.push_back(Mv(f, top.LocationCode, top.index + 1));
    }
    return list;
}

// Bringing a card back from a foundation is listed only if it helps: some pile's lowest face-up
// card must fit on it and have no move of its own.
std::vector<MoveData> findMoveFromFoudation(const CardData& f, const DeskData& d) {
    std::vector<int> heads;
    for (int p = 0; p < 7; ++p) {
        for (const auto& c : d.Piles[p]._list) {
            if (c.status != cardStatus::unshowedInPlie) {
                heads.push_back(c.ID);
                break;
            }
        }
    }
    bool useful = false;
    for (int h : heads) {
        // The head is probed as a waste card, so neither its own pile nor the cards beneath it
        // affect the answer. For a red 5, a black 4 qualifies when it has nowhere to go.
        if (h / 4 == f.ID / 4 - 1 && Opposite(h, f.ID) &&
            findMove(CardData(h, cardStatus::inWaste, 11, 0), d).empty()) {
            useful = true;
        }
    }
    std::vector<MoveData> list;
    for (int p = 0; p < 7; ++p) {
        const auto& pile = d.Piles[p]._list;
        if (pile.empty()) {
            if (IsKing(f) && useful) list.push_back(Mv(f, p, 0));
        } else if (Tableau(f.ID, pile.back().ID) && useful) {
            list.push_back(Mv(f, pile.back().LocationCode, pile.back().index + 1));
        }
    }
    return list;
}

// Collects moves from the piles, then the top waste card, then, if down is set, the foundations.
// Changing this order breaks the comparison even if the same moves are found.
std::vector<MoveData> findAllMove(const DeskData& d, bool down) {
    std::vector<MoveData> all;
    for (int p = 0; p < 7; ++p) {
        for (const auto& c : d.Piles[p]._list) {
            if (c.status == cardStatus::showedInPlieButNotTop || c.status == cardStatus::topOfPile) {
                auto m = findMove(c, d);
                all.insert(all.end(), m.begin(), m.end());
            }
        }
    }
    if (!d.Waste.empty()) {
        auto m = findMove(d.Waste.back(), d);
        all.insert(all.end(), m.begin(), m.end());
    }
    if (down) {
        for (int k = 0; k < 4; ++k) {
            if (d.Foundations[k]._list.empty()) continue;
            auto m = findMoveFromFoudation(d.Foundations[k]._list.back(), d);
            all.insert(all.end(), m.begin(), m.end());
        }
    }
    return all;
}

// Returns the first fitting place for a tapped card, trying foundations before piles. Unlike
// findMove, it does not filter out pointless moves, so even a king at the bottom of a pile may go
// to an empty one. Location -1 means no place was found.
MoveData findMoveClick(const CardData& f, const DeskData& d) {
    if (f.status == cardStatus::topOfPile || f.status == cardStatus::inFoundation || f.status == cardStatus::inWaste) {
        for (int k = 0; k < 4; ++k) {
            const auto& fl = d.Foundations[k]._list;
            if (fl.empty()) {
                if (IsAce(f) && f.status != cardStatus::inFoundation) return Mv(f, 7 + k, 0);
            } else if (f.ID == fl.back().ID + 4) {
                return Mv(f, fl.back().LocationCode, fl.back().index + 1);
            }
        }
    }
    for (int p = 0; p < 7; ++p) {
        if (p == f.LocationCode) continue;
        const auto& pile = d.Piles[p]._list;
        if (pile.empty()) {
            if (IsKing(f)) return Mv(f, p, 0);
        } else if (Tableau(f.ID, pile.back().ID)) {
            return Mv(f, pile.back().LocationCode, pile.back().index + 1);
        }
    }
    return Mv(f, -1, 0);
}

} // namespace ref

TEST(FinderReference, AgreesOnRandomPlay) {
    std::mt19937 rng(31337);
    std::vector<MoveData> out;
    long long compared = 0;
    for (int game = 0; game < 60; ++game) {
        std::vector<std::int32_t> code(52);
        std::iota(code.begin(), code.end(), 0);
        std::shuffle(code.begin(), code.end(), rng);
        DeskData d = GamePlayTool::MakeDeskData(code);
        int reroll = 0, score = 0, step = 0;
        for (int s = 0; s < 200; ++s) {
            for (bool down : {false, true}) {
                // The same vector is passed each time, so the finder must replace what it held
                // before.
                GamePlayTool::findAllMove(d, down, out);
                ASSERT_EQ(out, ref::findAllMove(d, down)) << "game " << game << " step " << s;
            }
            // The assertions need a lambda that returns void. A failure inside leaves only the
            // lambda, and the surrounding test runs on.
            auto check = [&](const CardData& c) {
                ASSERT_EQ(GamePlayTool::findMoveClick(c, d), ref::findMoveClick(c, d));
                ASSERT_EQ(GamePlayTool::findMove(c, d), ref::findMove(c, d));
                // Posing as a waste card, each card also goes through the rules for location 11,
                // wherever it really lies.
                CardData asWaste(c.ID, cardStatus::inWaste, 11, 0);
                ASSERT_EQ(GamePlayTool::findMove(asWaste, d), ref::findMove(asWaste, d));
                ++compared;
            };
            for (const auto& p : d.Piles)
                for (const auto& c : p._list) check(c);
            for (const auto& c : d.Waste) check(c);
            // Stock cards and face-down cards are checked as well, so both finders must agree even
            // on cards a player could not move.
            for (const auto& c : d.Stock) check(c);
            for (const auto& f : d.Foundations) {
                if (f._list.empty()) continue;
                check(f._list.back());
                ASSERT_EQ(GamePlayTool::findMoveFromFoudation(f._list.back(), d),
                          ref::findMoveFromFoudation(f._list.back(), d));
            }
            GamePlayTool::findAllMove(d, true, out);
            // The empty test comes first, which keeps the modulo below from dividing by zero.
            // Otherwise about one step in five turns the stock, so play does not only shuffle
            // cards between piles.
            if (out.empty() || rng() % 5 == 0) {
                GameRules::StockButtonClick(d, game % 2 == 0, false, false, reroll, score, step);
            } else {
                const MoveData m = out[rng() % out.size()];
                // Each move the finder lists must also be accepted by the code that applies it.
                ASSERT_TRUE(GameRules::MoveDeskData(d, m.from, m.to, false).applied);
            }
            ASSERT_EQ(DeskCheck::Check(d), "");
        }
    }
    // There are 60 * 200 = 12,000 steps, so this floor asks for little more than eight cards per
    // step and catches a run that compared almost nothing.
    EXPECT_GT(compared, 100000);
}

} // namespace
