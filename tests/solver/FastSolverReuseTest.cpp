// The fast path's kept move lists must never leak from one playout, deal or setting into the next:
// one solver measuring a run of deals (with challenges, short move limits, both draw modes) must
// take exactly the playouts of the path on the rules core's records.
#include "solver/DealGenerator.h"
#include "solver/FastSolver.h"
#include "solver/SolveTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace solver;

struct Setting {
    bool draw1;
    int runs;
    int maxStep;
    bool challenges;
};

std::vector<ChallengeCardInfo> ChallengesOf(const std::vector<int>& code) {
    // A card to see face up from deep in the last pile and one to uncover from the stock.
    ChallengeCardInfo deep;
    deep.onlyShowId = {code[21], code[22]};
    ChallengeCardInfo stock;
    stock.onlyTopId = {code[40]};
    return {deep, stock, ChallengeCardInfo{}};
}

TEST(FastSolverReuse, OneSolverOverManyDealsMatchesTheRulesCorePath) {
    const auto dir = std::filesystem::temp_directory_path() / ("solver_reuse_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Setting settings[] = {{true, 12, 500, false}, {false, 12, 500, true}, {true, 8, 25, true}, {false, 8, 40, false},
                                {true, 6, 1000, true}};
    FastSolver fast;  // deliberately shared by every deal and setting
    int wins = 0;
    for (std::uint64_t dealSeed = 100; dealSeed < 112; ++dealSeed) {
        SolverRng dealRng(dealSeed);
        const auto code = randomLv(DealLayout{std::vector<LayoutCell>(52)}, {}, dealRng)->DeskCode;
        const auto path = dir / ("deal" + std::to_string(dealSeed) + ".data");
        { std::ofstream(path) << DeskJsonLine(code); }
        for (const Setting& s : settings) {
            SCOPED_TRACE(::testing::Message() << "deal " << dealSeed << " draw" << (s.draw1 ? 1 : 3) << " steps " << s.maxStep
                                              << (s.challenges ? " challenges" : ""));
            const auto challenges = s.challenges ? ChallengesOf(code) : std::vector<ChallengeCardInfo>{};
            SolveTool reference;
            reference.TempFilePath = path.string();
            reference._MaxTestRun = s.runs;
            reference._MaxStep = s.maxStep;
            reference.Draw3 = !s.draw1;
            reference.challengeCardInfos = challenges;
            reference.RNGa.Seed(dealSeed * 31 + static_cast<std::uint64_t>(s.maxStep));
            ASSERT_TRUE(reference.SolveCoroutine());

            SolverRng rng(dealSeed * 31 + static_cast<std::uint64_t>(s.maxStep));
            const MeasureResult got = fast.Measure(code, challenges, MeasureSettings{s.draw1, s.runs, s.maxStep}, rng);
            ASSERT_EQ(got, reference.Result());
            ASSERT_EQ(rng.Next(), reference.RNGa.Next());
            wins += static_cast<int>(got.AllWinMove.size());
        }
    }
    std::filesystem::remove_all(dir);
    EXPECT_GT(wins, 0);  // the table must reach the win records, not only lost playouts
}

} // namespace
