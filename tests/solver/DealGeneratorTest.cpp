// The deal generator: pattern switches, layouts, and the permutation guarantee.
#include "solver/DealGenerator.h"
#include "solver/SolveLogic.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace solver;

DealLayout EmptyLayout() { return DealLayout{std::vector<LayoutCell>(52)}; }

DealLayout Layout(const std::vector<std::pair<int, std::string>>& cells) {
    std::vector<std::string> texts(52);
    for (const auto& [pos, text] : cells) texts[static_cast<std::size_t>(pos)] = text;
    std::string error;
    auto layout = ParseLayout(texts, &error);
    EXPECT_TRUE(layout) << error;
    return layout ? *layout : EmptyLayout();
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(DealGenerator, EveryDealIsAPermutationOverManySeedsAndShapes) {
    const std::vector<std::set<int>> patterns = {{}, {0}, {1}, {2, 3}, {4}, {5}, {5, 6}, {5, 6, 7}, {8}, {12}, {1, 5}, {4, 7}, {3, 8}};
    int none = 0;
    for (const auto& p : patterns) {
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            SolverRng rng(seed);
            auto deal = randomLv(EmptyLayout(), p, rng);
            if (!deal) {
                ++none;  // overlapping switches may place a card twice: then no deal, never a broken one
                continue;
            }
            EXPECT_TRUE(IsPermutation52(deal->DeskCode));
        }
    }
    EXPECT_LT(none, 40 * 3);
}

TEST(DealGenerator, PatternSwitchesPlaceTheirCards) {
    const std::vector<int> deep = {10, 15, 16, 21, 22, 23};
    const std::vector<std::vector<int>> groups = {{6, 7, 8, 9}, {10, 11, 12, 13, 14}, {15, 16, 17, 18, 19, 20}, {21, 22, 23, 24, 25, 26, 27}};
    auto groupOf = [&](int pos) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (Contains(groups[g], pos)) return static_cast<int>(g);
        }
        return -1;
    };
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        SolverRng rng(seed);
        // Switch 1: the kings lie at four deep positions (all face down at the deal).
        auto kings = randomLv(EmptyLayout(), {1}, rng);
        ASSERT_TRUE(kings);
        for (int pos = 0; pos < 52; ++pos) {
            if (kings->DeskCode[pos] >= 48) {
                EXPECT_TRUE(Contains(deep, pos)) << pos;
            }
        }
        // Switches 5 and 6: kings fill one pile group, queens another.
        auto piles = randomLv(EmptyLayout(), {5, 6}, rng);
        ASSERT_TRUE(piles);
        std::set<int> kingGroups, queenGroups;
        for (int pos = 0; pos < 52; ++pos) {
            const int id = piles->DeskCode[pos];
            if (id >= 48) kingGroups.insert(groupOf(pos));
            if (id >= 44 && id < 48) queenGroups.insert(groupOf(pos));
        }
        ASSERT_EQ(kingGroups.size(), 1u);
        ASSERT_EQ(queenGroups.size(), 1u);
        EXPECT_NE(*kingGroups.begin(), -1);
        EXPECT_NE(*queenGroups.begin(), -1);
        EXPECT_NE(*kingGroups.begin(), *queenGroups.begin());
        // Switch 4: no jack, queen or king among positions 0-27.
        auto courts = randomLv(EmptyLayout(), {4}, rng);
        ASSERT_TRUE(courts);
        for (int pos = 0; pos < 28; ++pos) EXPECT_LT(courts->DeskCode[pos], 40);
        // Switch 8: an ace at one of the bottom positions.
        auto ace = randomLv(EmptyLayout(), {8}, rng);
        ASSERT_TRUE(ace);
        const int at15 = ace->DeskCode[15], at21 = ace->DeskCode[21], at22 = ace->DeskCode[22];
        EXPECT_TRUE(at15 <= 3 || at21 <= 3 || at22 <= 3);
    }
}

TEST(DealGenerator, LayoutSymbolsNumbersAndChallenges) {
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        SolverRng rng(seed);
        // Symbol A red offset 1 and symbol A black offset 2: consecutive ranks, red then black,
        // the rank drawn away from the numeric ranks of the layout (here 3).
        auto deal = randomLv(Layout({{0, "A;R;1;1;0"}, {1, "A;B;2;2;1"}, {5, "3;B;1"}}), {}, rng);
        if (!deal) continue;  // a symbol that draws 13 gives a king + 1: tried again, may run out
        const int a = deal->DeskCode[0], b = deal->DeskCode[1];
        EXPECT_EQ(b / 4, a / 4 + 1);
        EXPECT_GE(a % 4, 2);
        EXPECT_LT(b % 4, 2);
        EXPECT_NE(a / 4, 3);
        EXPECT_GE(a / 4, 1);
        ASSERT_EQ(deal->challengeCardInfos.size(), 2u);
        EXPECT_EQ(deal->challengeCardInfos[0].onlyShowId, std::vector<std::int32_t>{a});
        EXPECT_EQ(deal->challengeCardInfos[1].onlyTopId, std::vector<std::int32_t>{b});
        EXPECT_TRUE(IsPermutation52(deal->DeskCode));
    }
    for (std::uint64_t seed = 0; seed < 10; ++seed) {
        SolverRng rng(seed);
        // Two red sixes (rank index 5): one of each red suit.
        auto sixes = randomLv(Layout({{3, "5;R;1"}, {9, "5;r;1"}}), {}, rng);
        ASSERT_TRUE(sixes);
        EXPECT_EQ(std::set<int>({sixes->DeskCode[3], sixes->DeskCode[9]}), std::set<int>({22, 23}));
    }
}

TEST(DealGenerator, ImpossibleLayoutsGiveNoDeal) {
    SolverRng rng(5);
    std::string why;
    EXPECT_FALSE(randomLv(Layout({{0, "13;B;2"}}), {}, rng, &why));  // 13 + 2 - 1 = 14: no such rank
    EXPECT_EQ(why, "Wrong Input Data");
    EXPECT_FALSE(randomLv(Layout({{0, "0;B;0"}}), {}, rng));          // rank -1: no negative IDs
    // A third black five: there are only two; never a duplicate card.
    EXPECT_FALSE(randomLv(Layout({{0, "4;B;1"}, {1, "4;B;1"}, {2, "4;B;1"}}), {}, rng));
}

TEST(DealGenerator, MalformedLayoutNamesTheCellAndField) {
    struct Bad {
        int cell;
        std::string text;
        std::string expected;
    };
    const std::vector<Bad> bad = {
        {7, "3;R;x", "layout cell 7: the offset field"},
        {12, "3;R;1;1;y", "layout cell 12: the challenge number field"},
        {0, "1;2;3;4;5;6", "layout cell 0: more than 5 fields"},
        {51, ";R", "layout cell 51: the rank field is empty"},
    };
    for (const auto& b : bad) {
        std::vector<std::string> texts(52);
        texts[static_cast<std::size_t>(b.cell)] = b.text;
        std::string error;
        EXPECT_FALSE(ParseLayout(texts, &error)) << b.text;
        EXPECT_NE(error.find(b.expected), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ParseLayout(std::vector<std::string>(51), &error));
    EXPECT_FALSE(ParseLayoutText("{\"vs\": 3}", &error));
    auto saved = ParseLayoutText("{\"vs\": [\"2;R;1\"" + std::string(51 * 3, ' ').replace(0, 0, "") + "]}", &error);
    EXPECT_FALSE(saved);  // one cell is not 52
    std::string lines;
    for (int i = 0; i < 52; ++i) lines += (i == 4 ? "K;R;1" : "") + std::string("\n");
    auto text = ParseLayoutText(lines, &error);
    ASSERT_TRUE(text) << error;
    EXPECT_FALSE(text->cells[4].empty);
    EXPECT_EQ(text->cells[4].symbol, "K");
}

} // namespace
