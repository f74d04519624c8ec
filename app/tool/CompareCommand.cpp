// solitaire-tool compare: the fast measuring path against the straightforward one on the deals
// of a results file, in one process on one core, deal by deal with the same seed: both must give
// the same result record, and the times give the ratio.
#include "app/tool/ToolCommands.h"

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "solver/FastSolver.h"
#include "solver/SolveLogic.h"
#include "solver/SolveTool.h"
#include "solver/tool/LibraryFiles.h"
#include "solver/tool/ResultFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <sched.h>
#include <unistd.h>

namespace tool {

namespace {

namespace fs = std::filesystem;
using namespace solver;

// RunCompare divides by deals, so it must be at least 1; the range check on the option ensures
// that.
struct CompareOptions {
    std::string results;
    int deals = 20;
    int draw = 1;
    int runs = 200;
    int maxStep = 500;
    std::uint64_t seed = 1;
};

// Keeps this thread on the core it runs on, so that both paths are timed on the same one.
void PinToThisCore() {
    const int cpu = ::sched_getcpu();
    // If the core cannot be read, the run goes on unpinned. A failed pin below only warns as well,
    // because it affects the timing and not the records.
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (::sched_setaffinity(0, sizeof set, &set) != 0) eng::Log::Warning("compare: cannot pin to core {}", cpu);
}

int RunCompare(const CompareOptions& o) {
    std::string error;
    const auto results = ReadPackedResults(o.results, &error);
    if (!error.empty()) {
        eng::Log::Error("compare: {}", error);
        return 1;
    }
    PinToThisCore();
    // The process id in the name keeps runs that share a data folder from overwriting each other's
    // deal.
    const fs::path scratch = eng::Folders::Data() / "SolitaireTemp" / fmt::format("tmp_solve_{}.data", ::getpid());
    std::error_code ec;
    // The error is not examined here, because a missing folder shows up when the deal is written
    // below.
    fs::create_directories(scratch.parent_path(), ec);
    using Clock = std::chrono::steady_clock;
    double slow = 0, fast = 0;
    int compared = 0, differ = 0;
    // One fast solver serves all deals, while the reference tool is built anew for each.
    FastSolver solver;
    // Deals spread evenly over the file, so that every bucket of a library takes part.
    const std::size_t stride = std::max<std::size_t>(1, results.size() / static_cast<std::size_t>(o.deals));
    // With 1000 results and 20 deals the stride is 50, so entries 0, 50, 100 and so on are taken.
    // With 10 results the division gives 0 and the stride becomes 1.
    for (std::size_t i = 0; i < results.size(); i += stride) {
        const auto& r = results[i];
        if (compared >= o.deals) break;
        if (!IsPermutation52(r.record.DeskCode)) continue;
        // The seed follows the number of deals compared and not the file position, so a skipped
        // entry uses up no seed.
        const std::uint64_t seed = o.seed + static_cast<std::uint64_t>(compared);
        // The reference path gets its deal through this file, the fast path straight from the
        // record. It is written before either clock starts.
        if (!WriteWhole(scratch, DeskJsonLine(r.record.DeskCode), false)) return 1;
        SolveTool reference;
        reference.TempFilePath = scratch.string();
        reference._MaxTestRun = o.runs;
        reference._MaxStep = o.maxStep;
        reference.Draw3 = o.draw == 3;
        // Alternate which path goes first, so that neither always meets a warm cache.
        std::optional<SavedDeskData> a, b;
        // Seeding stays outside the measured time and the summary inside it, in both functions, so
        // that the two totals cover the same stages.
        auto runSlow = [&] {
            reference.RNGa.Seed(seed);
            const auto t0 = Clock::now();
            reference.SolveCoroutine();
            a = SummarizeDeal(r.record.DeskCode, reference.Result(), o.runs, DealFilters{});
            slow += std::chrono::duration<double>(Clock::now() - t0).count();
        };
        auto runFast = [&] {
            // A new generator from the same seed gives the fast path the same starting point as
            // the reference.
            SolverRng rng(seed);
            const auto t0 = Clock::now();
            const MeasureResult m = solver.MeasureShortest(r.record.DeskCode, {}, MeasureSettings{o.draw == 1, o.runs, o.maxStep}, rng);
            b = SummarizeDeal(r.record.DeskCode, m, o.runs, DealFilters{});
            fast += std::chrono::duration<double>(Clock::now() - t0).count();
        };
        if (compared % 2 == 0) {
            runSlow();
            runFast();
        } else {
            runFast();
            runSlow();
        }
        // Two deals without a record also count as equal. Otherwise both must have one and their
        // JSON text must match exactly.
        const bool same = a.has_value() == b.has_value() && (!a || ToJsonLine(*a) == ToJsonLine(*b));
        if (!same) {
            ++differ;
            std::printf("%s: the two paths give different records\n", r.Path.c_str());
        }
        ++compared;
    }
    fs::remove(scratch, ec);
    std::printf("draw %d, %d deals of %s, %d playouts each, one core (cpu %d)\n", o.draw, compared, o.results.c_str(), o.runs,
                ::sched_getcpu());
    // The averages and the ratio fall back to 0 when nothing was compared. As an example, 2 s
    // against 0.1 s prints as 20.0x.
    std::printf("straightforward %.3f s (%.2f ms a deal), fast %.3f s (%.3f ms a deal), ratio %.1fx, records %s\n", slow,
                compared ? slow * 1000 / compared : 0.0, fast, compared ? fast * 1000 / compared : 0.0, fast > 0 ? slow / fast : 0.0,
                differ == 0 ? "identical" : "DIFFERENT");
    // A run that compared nothing counts as failed, so a file without usable deals cannot pass as
    // agreement.
    return differ == 0 && compared > 0 ? 0 : 1;
}

} // namespace

void RegisterCompareCommand(CLI::App& app, int& exitCode) {
    // The callback runs during parsing, after this function has returned, so it shares ownership
    // of the options. exitCode is held by reference and must outlive the app.
    auto o = std::make_shared<CompareOptions>();
    auto* c = app.add_subcommand("compare", "Time the fast path against the straightforward one on library deals (same records)");
    c->add_option("results", o->results, "A results .jsonl/.jsonl.xz file (e.g. the library's results_draw1.jsonl.xz)")->required();
    c->add_option("--deals", o->deals, "Deals to compare")->check(CLI::Range(1, 100000));
    c->add_option("--draw", o->draw, "Draw mode of the deals")->check(CLI::IsMember({1, 3}));
    c->add_option("--runs", o->runs, "Playouts per deal")->check(CLI::Range(1, 100000));
    c->add_option("--max-step", o->maxStep, "Move limit of one playout")->check(CLI::Range(1, 100000));
    c->add_option("--seed", o->seed, "Seed of the first deal's playouts (deal i uses seed + i)");
    c->callback([o, &exitCode]() { exitCode = RunCompare(*o); });
}

} // namespace tool
