// The fast path must take exactly the playouts of the path on the rules core's records.
#include "solver/FastSolver.h"
#include "solver/SolveLogic.h"
#include "solver/SolveTool.h"
#include "solver/DealGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <unistd.h>

namespace {

using namespace solver;

// The process ID in the folder name keeps test processes that run at the same time from
// overwriting each other's deals.
std::filesystem::path ScratchFile(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("solver_eq_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Draws a deal from 52 default layout cells. The generator is local and seeded here, so a case
// gets its deal independently of the tests run before it.
std::vector<int> RandomCode(std::uint64_t seed) {
    SolverRng rng(seed);
    auto deal = randomLv(DealLayout{std::vector<LayoutCell>(52)}, {}, rng);
    return deal->DeskCode;
}

struct Case {
    std::uint64_t dealSeed;
    bool draw1;
    int runs;
    int maxStep;
};

class SolverEquivalence : public ::testing::TestWithParam<Case> {};

TEST_P(SolverEquivalence, SameSeedGivesSameMeasurement) {
    const Case c = GetParam();
    const auto code = RandomCode(c.dealSeed);
    // The stream lives in a block of its own below, so the file is flushed and closed before the
    // reference solver is given its path.
    const auto path = ScratchFile("deal_" + std::to_string(c.dealSeed) + (c.draw1 ? "_1" : "_3") + ".data");
    { std::ofstream(path) << DeskJsonLine(code); }

    SolveTool reference;
    reference.TempFilePath = path.string();
    reference._MaxTestRun = c.runs;
    reference._MaxStep = c.maxStep;
    reference.Draw3 = !c.draw1;
    // The same seed expression is used for all three measurements, and they are comparable only
    // while it stays the same: deal 3 gives 22 each time.
    reference.RNGa.Seed(c.dealSeed * 7 + 1);
    ASSERT_TRUE(reference.SolveCoroutine());

    FastSolver fast;
    SolverRng rng(c.dealSeed * 7 + 1);
    const MeasureResult got = fast.Measure(code, {}, MeasureSettings{c.draw1, c.runs, c.maxStep}, rng);
    const MeasureResult want = reference.Result();
    // Stops at a differing number of wins, which is easier to read than a mismatch of the whole
    // results.
    ASSERT_EQ(got.AllWinMove.size(), want.AllWinMove.size());
    EXPECT_EQ(got, want);
    // Both generators must be at the same point afterwards: every random number was drawn alike.
    EXPECT_EQ(rng.Next(), reference.RNGa.Next());
    auto a = SummarizeDeal(code, got, c.runs, DealFilters{});
    auto b = SummarizeDeal(code, want, c.runs, DealFilters{});
    // A deal without a win gives no record on either side. That is a valid outcome, so the
    // presence is compared before the contents.
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a) {
        EXPECT_EQ(ToJsonLine(*a), ToJsonLine(*b));
    }
    // The batch driver's measurement keeps only the first shortest win: the same record.
    SolverRng again(c.dealSeed * 7 + 1);
    // This needs a fresh generator, because rng has moved on during the first measurement.
    const MeasureResult shortest = fast.MeasureShortest(code, {}, MeasureSettings{c.draw1, c.runs, c.maxStep}, again);
    EXPECT_LE(shortest.AllWinMove.size(), 1u);
    // With at most one win kept, the list can no longer tell how many playouts won, so the tally
    // is checked against one computed from the reference's full list.
    EXPECT_EQ(shortest.tally, TallyOf(want));
    auto s = SummarizeDeal(code, shortest, c.runs, DealFilters{});
    ASSERT_EQ(s.has_value(), b.has_value());
    if (s) {
        EXPECT_EQ(ToJsonLine(*s), ToJsonLine(*b));
    }
}

// Twelve deals with both draw rules, then one deal with a limit of 60 steps instead of 500, where
// playouts are cut off much sooner: 26 cases.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (std::uint64_t s = 1; s <= 12; ++s) {
        cases.push_back({s, true, 20, 500});
        cases.push_back({s, false, 20, 500});
    }
    cases.push_back({99, true, 5, 60});
    cases.push_back({99, false, 5, 60});
    return cases;
}

// Names must be unique within the suite, for example deal3_draw1_steps500. The run count is not
// part of the name, so two cases may not differ in that alone.
INSTANTIATE_TEST_SUITE_P(Deals, SolverEquivalence, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return "deal" + std::to_string(info.param.dealSeed) + (info.param.draw1 ? "_draw1" : "_draw3") + "_steps" +
           std::to_string(info.param.maxStep);
});

} // namespace
