// The committed deal library: a sample of its stored winning lines replays to a win on the rules
// core, its deal files match the records, and its index and daily table point at real deals.
// (`solitaire-tool replay` checks every line.)
#include "solver/DealGenerator.h"
#include "solver/FastSolver.h"
#include "solver/SolveLogic.h"
#include "solver/SolveTool.h"
#include "solver/WinReplay.h"
#include "solver/tool/LibraryFiles.h"
#include "solver/tool/ResultFiles.h"

#include "engine/core/FileIO.h"
#include "engine/core/Random.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace solver;

// Every `stride`-th line of a packed results file (parsing all of them is slow under the
// sanitizers), and the number of lines.
std::vector<PackedResult> Sample(const fs::path& file, std::size_t stride, std::size_t* lines) {
    std::vector<PackedResult> out;
    auto raw = eng::FileIO::ReadText(file);
    EXPECT_TRUE(raw) << file;
    if (!raw) return out;
    std::string error;
    const std::string text = XzDecompress(*raw, &error);
    EXPECT_TRUE(error.empty()) << error;
    std::size_t start = 0, n = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (n % stride == 0) {
            auto json = nlohmann::json::parse(text.substr(start, end - start));
            auto record = SavedDeskDataFromJson(json, &error);
            EXPECT_TRUE(record) << error;
            if (record) out.push_back({json.value("Path", std::string()), *record});
        }
        ++n;
        start = end + 1;
    }
    *lines = n;
    return out;
}

fs::path Resources() {
    const char* source = std::getenv("SOLITAIRE_SOURCE_DIR");
    return fs::path(source && *source ? source : SOLVER_TEST_SOURCE_DIR) / "resources";
}

TEST(CommittedLibrary, SampledWinningLinesReplayToAWin) {
    const fs::path library = Resources() / "DeskData_DeskCode";
    auto indexText = eng::FileIO::ReadText(Resources() / "ResourcesDeskPath.json");
    ASSERT_TRUE(indexText);
    ResourcesDeskPath index;
    std::string error;
    ASSERT_TRUE(ResourcesDeskPath::FromJson(nlohmann::json::parse(*indexText), index, &error)) << error;
    for (int draw : {1, 3}) {
        std::size_t lines = 0;
        const auto results = Sample(library / ("results_draw" + std::to_string(draw) + ".jsonl.xz"), 29, &lines);
        ASSERT_FALSE(results.empty());
        const auto& lists = draw == 1 ? index.List1 : index.List3;
        ASSERT_EQ(lists.size(), 10u);
        std::size_t indexed = 0;
        for (const auto& list : lists) {
            EXPECT_FALSE(list.empty());  // the picker needs a deal in every bucket
            indexed += list.size();
        }
        EXPECT_EQ(indexed, lines);
        for (std::size_t i = 0; i < results.size(); ++i) {
            const auto& r = results[i];
            SCOPED_TRACE(r.Path);
            ASSERT_TRUE(IsPermutation52(r.record.DeskCode));
            const int bucket = r.Path[2] - '0';
            EXPECT_EQ(winrateSubPath(r.record.WinRate), bucket);
            auto deal = eng::FileIO::ReadText(library / (r.Path + ".json"));
            ASSERT_TRUE(deal);
            EXPECT_EQ(ParseDeckCode(*deal, &error), r.record.DeskCode);
            const std::string name = r.Path.substr(4);
            EXPECT_NE(std::find(lists[bucket].begin(), lists[bucket].end(), name), lists[bucket].end());
            ASSERT_TRUE(r.record.WinMove);
            const ReplayOutcome outcome = ReplayWinMove(DeskJsonLine(r.record.DeskCode), *r.record.WinMove, draw == 1);
            EXPECT_TRUE(outcome.won) << outcome.error;
            EXPECT_EQ(static_cast<int>(r.record.WinMove->_list.size()), r.record.MinWinStep);
        }
    }
    ASSERT_EQ(index.DailyData.size(), 2u);
    auto daily = eng::FileIO::ReadText(Resources() / "DailyData.data");
    ASSERT_TRUE(daily);
    EXPECT_EQ(*daily, index.DailyText());
    for (int d = 0; d < 2; ++d) {
        ASSERT_EQ(index.DailyData[d].size(), 372u);
        for (std::size_t i = 0; i < 372; i += 7) EXPECT_TRUE(fs::exists(library / (index.DailyData[d][i] + ".json"))) << index.DailyData[d][i];
    }
}

TEST(CommittedLibrary, ReplayRefusesALineThatDoesNotFit) {
    const fs::path library = Resources() / "DeskData_DeskCode";
    std::string error;
    std::size_t lines = 0;
    const auto results = Sample(library / "results_draw1.jsonl.xz", 1000, &lines);
    ASSERT_FALSE(results.empty());
    SolverMoveList line = *results[0].record.WinMove;
    // Played in the other draw mode, or with one card move dropped, the line breaks.
    std::size_t firstMove = 0;
    while (line._list[firstMove].IsStockDraw()) ++firstMove;
    SolverMoveList cut = line;
    cut._list.erase(cut._list.begin() + static_cast<std::ptrdiff_t>(firstMove));
    EXPECT_FALSE(ReplayWinMove(DeskJsonLine(results[0].record.DeskCode), cut, true).won);
    SolverMoveList shortLine = line;
    shortLine._list.pop_back();
    const ReplayOutcome outcome = ReplayWinMove(DeskJsonLine(results[0].record.DeskCode), shortLine, true);
    EXPECT_FALSE(outcome.won);
    EXPECT_FALSE(outcome.error.empty());
}

// The library was made with run seed 20261223 (scripts/generate-library). While every bucket is
// still open, the first deals that a playout wins are kept in deal order, so the generator and the
// solver's random numbers must give those same first files again, bit for bit.
TEST(CommittedLibrary, TheRunSeedRegeneratesTheFirstDrawOneDeals) {
    const fs::path library = Resources() / "DeskData_DeskCode" / "1";
    constexpr std::uint64_t kRunSeed = 20261223;
    const MeasureSettings measure{true, 200, 500};
    FastSolver solver;
    std::string error;
    int kept = 0;
    for (long long idx = 0; kept < 6 && idx < 60; ++idx) {
        SolverRng rng(SolverRng::DealSeed(kRunSeed, static_cast<std::uint64_t>(idx)));
        auto deal = randomLv(DealLayout{}, {}, rng);
        ASSERT_TRUE(deal);
        const auto record = SummarizeDeal(deal->DeskCode, solver.Measure(deal->DeskCode, {}, measure, rng), 200, {});
        if (!record) continue;
        const std::string name = fmt::format("desk1_{:07d}_{}.json", kept, record->WinRate);
        SCOPED_TRACE(name);
        auto text = eng::FileIO::ReadText(library / std::to_string(winrateSubPath(record->WinRate)) / name);
        ASSERT_TRUE(text);
        EXPECT_EQ(ParseDeckCode(*text, &error), deal->DeskCode);
        ++kept;
    }
    EXPECT_EQ(kept, 6);
}

// The engine's generator is the same xoshiro256** stream with its own range rules; pinned so that
// a seeded game (--seed) keeps dealing the same way.
TEST(CommittedLibrary, EngineAndSolverShareOneGenerator) {
    eng::Random engine(42);
    SolverRng solverRng(42);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(engine.NextU64(), solverRng.Next());
    eng::Random seeded(7);
    const std::vector<int> draws{seeded.Range(0, 52), seeded.Range(0, 52), seeded.Range(-5, 5), seeded.Range(0, 1000)};
    EXPECT_EQ(draws, (std::vector<int>{6, 6, 3, 664}));
}

} // namespace
