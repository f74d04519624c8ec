#pragma once
// The batch driver: generates deal after deal, measures them on worker threads with the fast
// path, and keeps, in deal order, those that pass the filters until every bucket holds the
// wanted number. Deal i always gets the seed DealSeed(S, i), so the same seed keeps the same
// deals whatever the number of threads. Progress is saved after every kept deal: a batch that
// is stopped (Ctrl-C, a crash) continues where it was when started again.
#include "solver/DealGenerator.h"
#include "solver/SolverTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace solver {

struct BatchSettings {
    int draw = 1;
    int maxTestRun = 200;
    int maxStep = 500;
    DealFilters filters;
    DealLayout layout{std::vector<LayoutCell>(52)};
    std::set<int> patterns;
    std::optional<std::uint64_t> seed;  // none: continue the saved batch, or a time-dependent seed
    int threads = 0;                    // 0: every core
    std::filesystem::path root;         // the tool's output tree
    std::filesystem::path scratchDir;   // where each worker writes the deal it measures; empty: none
    int deskIdPrefix = 0;
    int startDeskCount = 0;             // deskCount of a new batch (a second pass numbers on)
    bool fresh = false;                 // ignore a saved, unfinished batch
    bool progress = true;               // progress lines on standard error
    double progressSeconds = 5.0;
    long long maxDeals = -1;            // stop after this many deals tried; -1: no limit
};

struct BatchOutcome {
    enum class Status { Done, Stopped, Failed };
    Status status = Status::Failed;
    std::string error;
    int draw = 1;
    std::uint64_t seed = 0;
    long long tried = 0;                // SolveProcess, over every run of this batch
    std::array<int, 10> kept{};         // WinableDeskfound
    std::array<long long, 10> measured{};  // deals that measured into each bucket, kept or not
    std::array<double, 10> fullAt{};    // seconds of batch time when a bucket filled, -1 if open
    int deskCount = 0;
    double seconds = 0;                 // batch time over every run
};

// Runs (or continues) the batch until every bucket is full, `stop` is set, `maxDeals` are
// tried, or a write fails. Only one batch runs at a time per process and per output tree.
BatchOutcome Solve(const BatchSettings& settings, const std::atomic<bool>& stop);

// The one-press library (AutoGen): 200 playouts and 300 deals in every bucket, first draw-one and
// then draw-three, the second pass numbering on from the first. `base` gives the threads, seed,
// move limit, output tree and scratch folder. Done only when both passes are complete.
BatchOutcome AutoGen(BatchSettings base, const std::atomic<bool>& stop);

// The saved progress of the batch of `draw` in `root`, if any.
std::optional<BatchOutcome> ReadBatchState(const std::filesystem::path& root, int draw, bool* done = nullptr);

} // namespace solver
