// Deals per second of the batch driver at 1, 2, 4 and 8 worker threads: a fixed 400 deals of
// draw-three (seed 5, 200 playouts), kept deals written and committed as a real batch does.
#include "solver/tool/BatchRunner.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace solver;

void BM_GenerateDeals(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("bench_generate_" + std::to_string(::getpid()));
    constexpr long long kDeals = 400;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        BatchSettings s;
        s.draw = 3;
        s.seed = 5;
        s.threads = static_cast<int>(state.range(0));
        s.root = dir;
        s.progress = false;
        s.fresh = true;
        s.maxDeals = kDeals;
        s.filters.desiredPerBucket = 1000;
        std::atomic<bool> stop{false};
        state.ResumeTiming();
        const BatchOutcome outcome = Solve(s, stop);
        benchmark::DoNotOptimize(outcome.tried);
    }
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * kDeals);
    state.counters["threads"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_GenerateDeals)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
