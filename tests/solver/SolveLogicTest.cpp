// Buckets, filters and the result record of a measured deal.
#include "solver/Shard.h"
#include "solver/SolveLogic.h"

#include <gtest/gtest.h>

namespace {

using namespace solver;

// Builds a list of the given length with made-up moves. The modulo keeps card IDs within 0 to 51
// however long the list is, and the fixed numbers 1, 2 and 3, 4 give the two ends of a move
// different places, so a swap of from and to would show in the JSON.
SolverMoveList Line(int length, int choices) {
    SolverMoveList list;
    list.SplitChoice = choices;
    for (int i = 0; i < length; ++i) list._list.push_back(SolverMove{{i % 52, 0, 1, 2}, {i % 52, 0, 3, 4}});
    return list;
}

// Fills the parallel vectors with one entry per win, so index i means the same playout in each of
// them. Most values are derived from i: playout 2 gets 20 choices, foundation order {2} and order
// moves {102}. A record therefore shows which playout it was taken from.
MeasureResult Wins(const std::vector<int>& lengths) {
    MeasureResult r;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        r.AllWinMove.push_back(Line(lengths[i], static_cast<int>(i) * 10));
        r.AllFoundationOrder.push_back({static_cast<int>(i)});
        r.AllFoundationOrderMove.push_back({static_cast<int>(i) + 100});
        r.AllSeeChallengeStep.push_back({5, -1});
        r.AllMoveFromFoudation.push_back(i == 1 ? 7 : -1);
        r.OpenInvisibleCard.push_back(-1);
    }
    return r;
}

TEST(SolveLogic, BucketsAndWinRates) {
    // There are ten buckets, 0 to 9, each ten percent wide. A rate of 100 would fall into an
    // eleventh, so it shares the last one with 99.
    EXPECT_EQ(winrateSubPath(100), 9);
    EXPECT_EQ(winrateSubPath(99), 9);
    EXPECT_EQ(winrateSubPath(56), 5);
    EXPECT_EQ(winrateSubPath(0), 0);
    // 113 of 200 is 56.5 percent, and the fraction is dropped rather than rounded.
    EXPECT_EQ(WinRateOf(113, 200), 56);
    EXPECT_EQ(WinRateOf(200, 200), 100);
    // Zero runs must give a rate of 0 instead of a division by zero.
    EXPECT_EQ(WinRateOf(3, 0), 0);
}

TEST(SolveLogic, SummaryTakesTheFirstShortestWin) {
    const std::vector<int> code(52, 0);
    // Four wins in 8 runs make the rate 50. Lengths 20 and 20 tie for the shortest, which lets the
    // test tell the first of them (index 1) from the last (index 3).
    auto record = SummarizeDeal(code, Wins({30, 20, 40, 20}), 8, DealFilters{});
    ASSERT_TRUE(record);
    EXPECT_EQ(record->WinCount, 4);
    EXPECT_EQ(record->WinRate, 50);
    EXPECT_EQ(record->MinWinStep, 20);
    EXPECT_EQ(record->MaxWinStep, 40);
    // The lengths add up to 110, and 110 / 4 = 27.5 is cut to 27. The choices 0, 10, 20 and 30
    // average exactly 15.
    EXPECT_EQ(record->AvgWinStep, 27);
    EXPECT_EQ(record->AvgChoice, 15);
    EXPECT_EQ(record->WinMove->SplitChoice, 10);  // playout 1, the first of the two shortest
    EXPECT_EQ(record->FoundationOrder, std::vector<int>{1});
    EXPECT_EQ(record->MoveFromFoudation, 7);
    // Each step is followed by a semicolon, the last one too.
    EXPECT_EQ(record->SeeChallengeStep, "5;-1;");
}

TEST(SolveLogic, FiltersRefuseDeals) {
    const std::vector<int> code(52, 0);
    std::string why;
    // Even with default filters a deal without a win yields no record, and the reason is written
    // through the last argument.
    EXPECT_FALSE(SummarizeDeal(code, MeasureResult{}, 200, DealFilters{}, &why));
    EXPECT_EQ(why, "no win");
    DealFilters rate;
    rate.minWinRate = 60;
    // One win in 2 runs is 50 percent, below the 60 asked for.
    EXPECT_FALSE(SummarizeDeal(code, Wins({10}), 2, rate, &why));
    EXPECT_EQ(why, "win rate");
    DealFilters steps;
    steps.maxStep = 15;
    // The step limit is held against the shortest win: 20 is over 15.
    EXPECT_FALSE(SummarizeDeal(code, Wins({30, 20}), 4, steps, &why));
    EXPECT_EQ(why, "shortest win");
    DealFilters challenge;  // steps [5, -1] against minimums [0, 0]: -1 is below 0
    challenge.minSeeChallenge = {0, 0};
    EXPECT_FALSE(SummarizeDeal(code, Wins({10}), 4, challenge, &why));
    EXPECT_EQ(why, "challenge steps");
    DealFilters foundation;
    foundation.minMoveFromFoudation = 0;
    EXPECT_FALSE(SummarizeDeal(code, Wins({10}), 4, foundation, &why));  // -1: never moved down
    // 5 lies between 0 and 10, while the second step, -1, has neither a minimum nor a maximum to
    // meet.
    EXPECT_TRUE(isSeeChallengeFitDesire({0}, {10}, {5, -1}));          // a missing bound is open
}

TEST(SolveLogic, RecordJsonKeepsKeyOrderAndRoundTrips) {
    std::vector<int> code(52);
    // A descending deck, so that DeskCode in the text cannot be mistaken for a sorted or
    // zero-filled one.
    for (int i = 0; i < 52; ++i) code[i] = 51 - i;
    auto record = SummarizeDeal(code, Wins({3, 2}), 10, DealFilters{});
    ASSERT_TRUE(record);
    const std::string text = ToJsonLine(*record);
    EXPECT_EQ(text.find("{\"DeskCode\":[51,50"), 0u);
    const std::vector<std::string> keys = {"DeskCode", "TestRun", "WinCount", "MinWinStep", "AvgWinStep", "MaxWinStep", "WinRate",
                                           "AvgChoice", "WinMove", "FoundationOrder", "FoundationOrderMove", "SeeChallengeStep",
                                           "MoveFromFoudation"};
    std::size_t at = 0;
    for (const auto& key : keys) {
        // The search starts at the previous key, so a key written too early is not found. The
        // closing quote matters: without it FoundationOrder would also match the start of
        // FoundationOrderMove.
        const auto found = text.find("\"" + key + "\"", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    // The first move of the two-move win has i = 0, hence card 0 at place 1, index 2.
    EXPECT_NE(text.find("\"from\":{\"ID\":0,\"status\":0,\"LocationCode\":1,\"index\":2}"), std::string::npos);
    std::string error;
    auto back = SavedDeskDataFromText(text + "\nsecond line ignored", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, *record);
    EXPECT_TRUE(CompareMoveList(*back->WinMove, *record->WinMove));

    EXPECT_FALSE(SavedDeskDataFromText("{\"WinRate\":\"high\"}", &error));
    EXPECT_NE(error.find("WinRate"), std::string::npos);
    // 77 is no card of a 52-card deck. The error has to give the path down to the list index, so
    // that the bad move can be found in a long record.
    EXPECT_FALSE(SavedDeskDataFromText("{\"WinMove\":{\"_list\":[{\"from\":{\"ID\":77},\"to\":{}}]}}", &error));
    EXPECT_NE(error.find("WinMove._list[0].from"), std::string::npos);
    EXPECT_FALSE(SavedDeskDataFromText("not json", &error));
}

} // namespace

namespace {

TEST(ShardOption, ParsesKOfNAndRefusesWhatIsOutOfRange) {
    struct Case {
        const char* text;
        bool ok;
        int index, count;
    };
    // The index counts from 0 and must stay below the count, so 3/4 is the last shard of four.
    // 4294967297 is 2^32 + 1 and would turn into 1 if it were cut to 32 bits; trailing characters,
    // as in 1/4x, are refused as well.
    const Case cases[] = {{"0/1", true, 0, 1},   {"3/4", true, 3, 4},   {"4/4", false, 0, 0},     {"-1/4", false, 0, 0},
                          {"1/0", false, 0, 0},   {"2", false, 0, 0},    {"a/4", false, 0, 0},     {"1/4x", false, 0, 0},
                          {"0/100000", true, 0, 100000}, {"0/100001", false, 0, 0}, {"1/4294967297", false, 0, 0}, {"", false, 0, 0}};
    for (const Case& c : cases) {
        std::string error;
        const auto shard = solver::ParseShard(c.text, &error);
        EXPECT_EQ(shard.has_value(), c.ok) << c.text << ": " << error;
        // A wrongly accepted text has already failed above; its numbers have no expected value to
        // compare with.
        if (shard && c.ok) {
            EXPECT_EQ(shard->index, c.index) << c.text;
            EXPECT_EQ(shard->count, c.count) << c.text;
        }
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    // The shards of a count own every deal number exactly once.
    const solver::Shard a{1, 3};
    EXPECT_TRUE(a.Owns(a.DealAt(5)));
    // Shard 1 of 3 takes deals 1, 4, 7 and so on, so its deal number 5, counted from 0, is 1 + 5 *
    // 3 = 16.
    EXPECT_EQ(a.DealAt(5), 16);
    for (long long deal = 0; deal < 30; ++deal) {
        int owners = 0;
        // Owns counts as 0 or 1, so the sum shows both a gap (0) and an overlap (2 or more).
        for (int k = 0; k < 3; ++k) owners += solver::Shard{k, 3}.Owns(deal);
        EXPECT_EQ(owners, 1) << deal;
    }
}

} // namespace
