// Hostile desks and texts: the rules never crash on them and never change a desk they refuse.
#include "TestDesks.h"

#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"
#include "rules/RulesJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>

using namespace testdesk;

namespace {

// About one call in three gives a value from the table of extremes, where adding or subtracting a
// little can overflow. The others give -4 to 55, so valid IDs and locations are mixed with values
// just outside them.
int Wild(std::mt19937& rng) {
    static const int extremes[] = {INT_MIN, INT_MIN + 1, -5, -1, 0, 3, 7, 11, 12, 13, 48, 51, 52, 99, INT_MAX - 3, INT_MAX};
    if (rng() % 3 == 0) return extremes[rng() % (sizeof(extremes) / sizeof(extremes[0]))];
    return static_cast<int>(rng() % 60) - 4;
}

// Picks evenly among all cards of the desk, so a long stock is hit more often than a short pile.
// The pointer leads into the desk's own vectors and is good just until one of them changes; an
// empty desk gives null.
CardData* RandomRecord(DeskData& d, std::mt19937& rng) {
    std::vector<CardData*> all;
    for (auto& p : d.Piles)
        for (auto& c : p._list) all.push_back(&c);
    for (auto& f : d.Foundations)
        for (auto& c : f._list) all.push_back(&c);
    for (auto& c : d.Waste) all.push_back(&c);
    for (auto& c : d.Stock) all.push_back(&c);
    return all.empty() ? nullptr : all[rng() % all.size()];
}

// Makes one random change. Removing a whole pile or foundation needs a second draw of one in four,
// so each happens in about 1 of 32 calls and most desks keep their shape for a while.
void Mutate(DeskData& d, std::mt19937& rng) {
    switch (rng() % 8) {
    case 0: if (CardData* c = RandomRecord(d, rng)) c->ID = Wild(rng); break;
    case 1: if (CardData* c = RandomRecord(d, rng)) c->status = static_cast<cardStatus>(rng() % 6); break;
    case 2: if (CardData* c = RandomRecord(d, rng)) c->LocationCode = Wild(rng); break;
    case 3: if (CardData* c = RandomRecord(d, rng)) c->index = Wild(rng); break;
    // The added card gets no location or index, and its ID may be out of range or already in the
    // desk.
    case 4: if (!d.Piles.empty()) d.Piles[rng() % d.Piles.size()]._list.emplace_back(Wild(rng), cardStatus::topOfPile); break;
    // The card moves to the waste with its stock status, location and index unchanged, so its
    // record contradicts the place where it lies.
    case 5: if (!d.Stock.empty()) { d.Waste.push_back(d.Stock.back()); d.Stock.pop_back(); } break;
    case 6: if (rng() % 4 == 0 && !d.Piles.empty()) d.Piles.pop_back(); break;
    default: if (rng() % 4 == 0 && !d.Foundations.empty()) d.Foundations.pop_back(); break;
    }
}

// Every rule function on a desk that breaks its invariants.
void Exercise(DeskData& d, std::mt19937& rng) {
    std::vector<MoveData> out;
    GamePlayTool::findAllMove(d, true, out);
    GamePlayTool::findAllMove(d, false, out);
    // The probe is drawn without looking at the desk, so its ID, status and place usually disagree
    // with what lies there.
    CardData probe(Wild(rng), static_cast<cardStatus>(rng() % 6), Wild(rng), Wild(rng));
    GamePlayTool::findMove(probe, d);
    GamePlayTool::findMoveFromFoudation(probe, d);
    GamePlayTool::findMoveClick(probe, d);
    GameRules::GetHint(d, rng() % 2 == 0, rng() % 2 == 0, Wild(rng));
    GameRules::AutoCompleteStep(d, rng() % 2 == 0, rng() % 2 == 0, Wild(rng));
    GamePlayTool::IsSureWin(d, true, false);
    GamePlayTool::CheckisDone(d);
    DeskCheck::Check(d);
    // Taken after the calls above, since AutoCompleteStep may have changed the desk. The
    // comparison then judges MoveDeskData alone: a move it does not apply must leave no trace.
    const DeskData before = d;
    MoveOutcome o = GameRules::MoveDeskData(d, probe, CardData(probe.ID, probe.status, Wild(rng), Wild(rng)), false);
    if (!o.applied) {
        EXPECT_EQ(d, before);
    }
    if (!out.empty()) {
        // This move was found before the calls that may have changed the desk, so it can be stale
        // by now, and MoveDeskData must cope with that too.
        const MoveData& m = out[rng() % out.size()];
        GameRules::MoveDeskData(d, m.from, m.to, rng() % 2 == 0);
    }
    int reroll = Wild(rng), score = Wild(rng), step = Wild(rng);
    GameRules::StockButtonClick(d, rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0, reroll, score, step);
    GamePlayTool tool;
    // The tool plays on its own copy, so its Move and Roll do not add to the damage in d.
    tool.runtimeDeskdata = d;
    tool.Move(probe, CardData(probe.ID, probe.status, Wild(rng), 0));
    tool.Roll(rng() % 2 == 0);
}

TEST(Robustness, RandomlyBrokenDesksNeverCrashTheRules) {
    LogCapture quiet;
    std::mt19937 rng(2024);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::int32_t> code(52);
        std::iota(code.begin(), code.end(), 0);
        std::shuffle(code.begin(), code.end(), rng);
        DeskData d = GamePlayTool::MakeDeskData(code);
        // The damage adds up: twelve rounds work on the same desk, each starting from what the
        // last mutation and the last calls left behind.
        for (int k = 0; k < 12; ++k) {
            Mutate(d, rng);
            Exercise(d, rng);
        }
    }
}

TEST(Robustness, MutatedDeskTextsReadWithoutThrowingAndBadDesksAreCaught) {
    LogCapture quiet;
    std::mt19937 rng(99);
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    const std::string good = RulesJson::ToText(GamePlayTool::MakeDeskData(code));
    // Holds JSON punctuation, digits and the letters of literals and key names, so many edits stay
    // close to valid JSON and get past the first syntax check.
    const char alphabet[] = "{}[]:,\"0123456789-.eE truefalsenull_listIDstatus";
    int refusedOrBad = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<char> buf(good.begin(), good.end());
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // Erasing can empty the buffer, and the modulo below would then divide by zero.
            if (buf.empty()) buf.push_back('{');
            const std::size_t at = rng() % buf.size();
            // The size of the array includes the closing zero character, which is left out of the
            // choice.
            const char ch = alphabet[rng() % (sizeof(alphabet) - 1)];
            switch (rng() % 3) {
            case 0: buf[at] = ch; break;
            // Removes 1 to 8 characters. The end is capped at the buffer's size, as a cut starting
            // near the end would otherwise run past it.
            case 1: buf.erase(buf.begin() + static_cast<std::ptrdiff_t>(at),
                              buf.begin() + static_cast<std::ptrdiff_t>(std::min(buf.size(), at + 1 + rng() % 8)));
                    break;
            default: buf.insert(buf.begin() + static_cast<std::ptrdiff_t>(at), ch); break;
            }
        }
        const std::string text(buf.begin(), buf.end());
        DeskData d;
        bool parsed = false;
        ASSERT_NO_THROW(parsed = RulesJson::FromText(text, d));
        // Text that parses may still describe an unsound desk, so both outcomes count as caught.
        // Just the desks that pass both checks go on to the rules.
        if (!parsed || !DeskCheck::IsValid(d)) {
            ++refusedOrBad;
        } else {
            Exercise(d, rng);
        }
    }
    // Guards the test itself: if no edit ever did harm, the loop would have shown nothing about
    // refusal.
    EXPECT_GT(refusedOrBad, 0);
    // A truncated text never reads as a sound desk.
    for (std::size_t cut = 1; cut < good.size(); cut += 7) {
        DeskData d;
        EXPECT_FALSE(RulesJson::FromText(good.substr(0, cut), d) && DeskCheck::IsValid(d)) << cut;
    }
}

} // namespace
