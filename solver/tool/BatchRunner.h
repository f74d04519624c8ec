#pragma once
// The batch driver: generates deal after deal, measures them on worker threads with the fast
// path, and keeps, in deal order, those that pass the filters until every bucket the filters can
// reach holds the wanted number. Deal i always gets the seed DealSeed(S, i), so the same seed
// keeps the same deals whatever the number of threads or shards. Kept deals and progress are
// committed together in batches (every second or so): a batch that is stopped (Ctrl-C, a crash,
// a kill) continues from its last commit when started again, to the same library.
#include "solver/DealGenerator.h"
#include "solver/Shard.h"
#include "solver/SolverTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace solver {

// Live counters a front-end shows while a batch runs on another thread (written by the batch).
struct BatchLive {
    std::atomic<long long> tried{0};   // SolveProcess
    std::atomic<int> deskCount{0};     // deals kept so far, numbering included
    std::atomic<int> kept[10] = {};    // WinableDeskfound
};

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
    Shard shard;                        // a slice of the deal numbers; see Shard.h and MergeShards
    int deskIdPrefix = 0;
    int startDeskCount = 0;             // deskCount of a new batch (a second pass numbers on)
    bool numberOn = false;              // startDeskCount continues the draw-one pass (AutoGen)
    bool fresh = false;                 // ignore a saved, unfinished batch
    bool progress = true;               // progress lines on standard error
    double progressSeconds = 5.0;
    double commitSeconds = 1.0;         // kept deals and progress are committed at least this often
    int commitDeals = 1000;             // ... and after this many kept deals
    long long maxDeals = -1;            // stop after this many deals tried (of this shard); -1: no limit
    double maxSeconds = -1;             // stop after this much batch time; -1: no limit
    BatchLive* live = nullptr;          // optional live counters for a front-end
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
    std::array<bool, 10> reachable{};   // buckets the filters let a deal reach
    int deskCount = 0;
    double seconds = 0;                 // batch time over every run
};

// The buckets a kept deal can land in: win rates n * 100 / runs for n = 1 ... runs, within the
// win-rate filter. The batch is complete when these are full.
std::array<bool, 10> ReachableBuckets(int maxTestRun, const DealFilters& filters);

// Empty when the settings can run; else why not (contradictory filters, no reachable bucket,
// numbers out of range). Solve refuses such settings before it starts.
std::string CheckSettings(const BatchSettings& settings);

// Runs (or continues) the batch until every reachable bucket is full, `stop` is set, `maxDeals`
// are tried, `maxSeconds` pass, or a write fails. Only one batch runs at a time per process and
// per output tree. A shard (settings.shard not whole) keeps its candidates under root/"Shard",
// named by deal number, for MergeShards.
BatchOutcome Solve(const BatchSettings& settings, const std::atomic<bool>& stop);

// The one-press library (AutoGen): 200 playouts and 300 deals in every bucket, first draw-one and
// then draw-three, the second pass numbering on from the first (the first from base.startDeskCount).
// `base` gives the threads, seed, move limit, output tree and shard. Done only when both passes are complete.
BatchOutcome AutoGen(BatchSettings base, const std::atomic<bool>& stop);

// The saved progress of the batch of `draw` in `root`, if any.
std::optional<BatchOutcome> ReadBatchState(const std::filesystem::path& root, int draw, bool* done = nullptr);

// True while a batch runs in this process.
bool BatchRunning();

struct MergeOutcome {
    int shards = 0;                 // shard trees joined (a tree given twice counts once)
    std::array<int, 2> deals{};     // deals written, draw-one and draw-three
};

// Joins finished shard trees (each made with --shard K/N of one run) into the tree `out`, with
// the deal files and names one run with the same settings and seed makes. Refuses shards of
// different settings, seeds or shard counts, a missing or unfinished shard, and a candidate that
// does not belong where it lies. Empty on success, else why; `out` is written only on success.
std::string MergeShards(const std::vector<std::filesystem::path>& shardRoots, const std::filesystem::path& out,
                        MergeOutcome* outcome = nullptr);

} // namespace solver
