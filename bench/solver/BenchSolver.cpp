// Playouts per second on one core, and a whole 200-playout deal measurement, for the
// straightforward path on the rules core's records and for the fast compact path.
#include "solver/DealGenerator.h"
#include "solver/FastSolver.h"
#include "solver/SolveLogic.h"
#include "solver/SolveTool.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace solver;

constexpr int kDeals = 16;

// Built on the first call and shared afterwards, so the straightforward and fast benchmarks play
// the same deals.
const std::vector<std::vector<int>>& Deals() {
    static const std::vector<std::vector<int>> deals = [] {
        std::vector<std::vector<int>> out;
        for (int i = 0; i < kDeals; ++i) {
            // Each deal gets its own seed from 2026 and its index, so its cards do not depend on
            // how many random numbers the deals before it used.
            SolverRng rng(SolverRng::DealSeed(2026, static_cast<std::uint64_t>(i)));
            out.push_back(randomLv(DealLayout{std::vector<LayoutCell>(52)}, {}, rng)->DeskCode);
        }
        return out;
    }();
    return deals;
}

// One scratch file per deal, as the straightforward path reads the deal back for every playout.
const std::vector<std::string>& ScratchFiles() {
    static const std::vector<std::string> files = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("bench_solver_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::vector<std::string> out;
        for (int i = 0; i < kDeals; ++i) {
            const auto path = dir / ("deal" + std::to_string(i) + ".data");
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the path is handed to a reader.
            std::ofstream(path) << DeskJsonLine(Deals()[static_cast<std::size_t>(i)]);
            out.push_back(path.string());
        }
        return out;
    }();
    return files;
}

// One playout per iteration, limited to 500 steps. The timing includes what the tool does with the
// scratch file, which the fast path has no need of.
void BM_PlayoutStraightforward(benchmark::State& state) {
    const bool draw1 = state.range(0) == 1;
    SolveTool tool;
    tool._MaxTestRun = 1;
    tool._MaxStep = 500;
    tool.Draw3 = !draw1;
    // Seeded once, outside the loop: when the index wraps to a deal after 16 iterations, the
    // generator has moved on and the playout differs.
    tool.RNGa.Seed(1);
    std::size_t i = 0;
    for (auto _ : state) {
        tool.TempFilePath = ScratchFiles()[i++ % kDeals];
        tool.SolveCoroutine();
        benchmark::DoNotOptimize(tool.AllWinMove.size());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PlayoutFast(benchmark::State& state) {
    const bool draw1 = state.range(0) == 1;
    FastSolver solver;
    SolverRng rng(1);
    // The same limits as the straightforward benchmark, one playout and 500 steps; change both
    // together or the two figures stop being comparable.
    const MeasureSettings settings{draw1, 1, 500};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(solver.Playout(Deals()[i++ % kDeals], settings, rng));
    state.SetItemsProcessed(state.iterations());
}

void BM_DealStraightforward(benchmark::State& state) {
    const bool draw1 = state.range(0) == 1;
    SolveTool tool;
    tool._MaxTestRun = 200;
    tool._MaxStep = 500;
    tool.Draw3 = !draw1;
    std::size_t i = 0;
    for (auto _ : state) {
        // Seeded again for each measurement, from the unwrapped index: iteration 16 returns to
        // deal 0 but with seed 16, not 0.
        tool.RNGa.Seed(i);
        tool.TempFilePath = ScratchFiles()[i % kDeals];
        tool.SolveCoroutine();
        // The summary is part of the timed work here and in the fast version. Its 200 repeats the
        // playout count set above and must follow it.
        benchmark::DoNotOptimize(SummarizeDeal(Deals()[i % kDeals], tool.Result(), 200, DealFilters{}));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DealFast(benchmark::State& state) {
    const bool draw1 = state.range(0) == 1;
    FastSolver solver;
    const MeasureSettings settings{draw1, 200, 500};
    std::size_t i = 0;
    for (auto _ : state) {
        // A new generator per deal with the same seed rule as the straightforward version, so a
        // deal's result depends on its iteration and not on earlier ones.
        SolverRng rng(i);
        const MeasureResult result = solver.Measure(Deals()[i % kDeals], {}, settings, rng);
        benchmark::DoNotOptimize(SummarizeDeal(Deals()[i % kDeals], result, 200, DealFilters{}));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

// Argument: the draw mode (1 or 3).
BENCHMARK(BM_PlayoutStraightforward)->Arg(1)->Arg(3);
// Argument 1 makes draw1 true; 3 makes it false, which selects draw-three.
BENCHMARK(BM_PlayoutFast)->Arg(1)->Arg(3);
BENCHMARK(BM_DealStraightforward)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealFast)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
