#include "solver/tool/BatchRunner.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "solver/FastSolver.h"
#include "solver/SolveLogic.h"
#include "solver/SolveTool.h"
#include "solver/tool/ResultFiles.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace solver {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> g_batchRunning{false};

fs::path StatePath(const fs::path& root, int draw) { return root / "Progress" / fmt::format("batch_draw{}.json", draw); }

// Everything that decides which deals a batch keeps; a saved batch continues only with the same.
std::string SettingsKey(const BatchSettings& s) {
    nlohmann::ordered_json j;
    j["draw"] = s.draw;
    j["runs"] = s.maxTestRun;
    j["maxStep"] = s.maxStep;
    j["perBucket"] = s.filters.desiredPerBucket;
    j["winRate"] = {s.filters.minWinRate, s.filters.maxWinRate};
    j["winStep"] = {s.filters.minStep, s.filters.maxStep};
    j["fromFoundation"] = {s.filters.minMoveFromFoudation, s.filters.maxMoveFromFoudation};
    j["challengeMin"] = s.filters.minSeeChallenge;
    j["challengeMax"] = s.filters.maxSeeChallenge;
    j["patterns"] = std::vector<int>(s.patterns.begin(), s.patterns.end());
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const auto& c : s.layout.cells) {
        cells.push_back(c.empty ? std::string() : fmt::format("{};{};{};{};{};{}", c.numeric ? std::to_string(c.rank) : c.symbol,
                                                               c.red ? "R" : "B", c.offset, c.challengeKind, c.challengeNumber,
                                                               c.numeric ? "n" : "s"));
    }
    j["layout"] = cells;
    j["prefix"] = s.deskIdPrefix;
    return j.dump();
}

struct DealOutcome {
    bool noDeal = false;
    std::optional<SavedDeskData> record;
};

std::string Clock(double seconds) {
    if (seconds < 0 || seconds > 1e9) return "?";
    const long long s = static_cast<long long>(seconds);
    return fmt::format("{}:{:02d}:{:02d}", s / 3600, s / 60 % 60, s % 60);
}

// Holds an exclusive lock on the output tree for the life of the batch.
class TreeLock {
public:
    explicit TreeLock(const fs::path& root) {
        std::error_code ec;
        fs::create_directories(root, ec);
        m_fd = ::open((root / ".batch.lock").c_str(), O_RDWR | O_CREAT, 0644);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
            m_busy = true;
        }
    }
    ~TreeLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    TreeLock(const TreeLock&) = delete;
    TreeLock& operator=(const TreeLock&) = delete;
    bool Held() const { return m_fd >= 0; }
    bool Busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_busy = false;
};

bool ParseState(const nlohmann::json& j, BatchOutcome& out, long long& next, std::string& key, bool& done) {
    try {
        key = j.at("settings").get<std::string>();
        out.seed = j.at("seed").get<std::uint64_t>();
        next = j.at("nextDeal").get<long long>();
        out.tried = j.at("tried").get<long long>();
        out.deskCount = j.at("deskCount").get<int>();
        out.seconds = j.at("seconds").get<double>();
        done = j.at("done").get<bool>();
        const auto kept = j.at("WinableDeskfound").get<std::vector<int>>();
        const auto measured = j.at("measured").get<std::vector<long long>>();
        const auto fullAt = j.at("fullAt").get<std::vector<double>>();
        if (kept.size() != 10 || measured.size() != 10 || fullAt.size() != 10 || next < 0) return false;
        for (int b = 0; b < 10; ++b) {
            out.kept[b] = kept[b];
            out.measured[b] = measured[b];
            out.fullAt[b] = fullAt[b];
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::optional<BatchOutcome> ReadBatchState(const fs::path& root, int draw, bool* done) {
    auto text = eng::FileIO::ReadText(StatePath(root, draw));
    if (!text) return std::nullopt;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    BatchOutcome out;
    long long next = 0;
    std::string key;
    bool isDone = false;
    if (j.is_discarded() || !ParseState(j, out, next, key, isDone)) return std::nullopt;
    if (done) *done = isDone;
    out.status = isDone ? BatchOutcome::Status::Done : BatchOutcome::Status::Stopped;
    out.draw = draw;
    return out;
}

BatchOutcome Solve(const BatchSettings& settings, const std::atomic<bool>& stop) {
    BatchOutcome outcome;
    outcome.fullAt.fill(-1);
    outcome.draw = settings.draw;
    bool expected = false;
    if (!g_batchRunning.compare_exchange_strong(expected, true)) {
        outcome.error = "a batch is already running: one batch at a time";
        return outcome;
    }
    struct Release {
        ~Release() { g_batchRunning = false; }
    } release;
    TreeLock lock(settings.root);
    if (!lock.Held()) {
        outcome.error = lock.Busy() ? fmt::format("another batch is running on {}: one batch at a time", settings.root.string())
                                    : fmt::format("cannot lock the output folder {}", settings.root.string());
        return outcome;
    }

    const std::string key = SettingsKey(settings);
    const fs::path statePath = StatePath(settings.root, settings.draw);
    const int desired = settings.filters.desiredPerBucket;
    long long next = 0;
    outcome.deskCount = settings.startDeskCount;
    bool resumed = false;
    if (!settings.fresh) {
        if (auto text = eng::FileIO::ReadText(statePath)) {
            auto j = nlohmann::json::parse(*text, nullptr, false);
            BatchOutcome saved;
            saved.fullAt.fill(-1);
            std::string savedKey;
            bool done = false;
            if (j.is_discarded() || !ParseState(j, saved, next, savedKey, done)) {
                eng::FileIO::KeepAsideCorrupt(statePath, "unreadable batch progress");
                next = 0;
            } else if (savedKey != key) {
                outcome.error = fmt::format("{} holds a batch with other settings; start it again with the same settings, "
                                            "or pass --fresh, or choose another --out", statePath.string());
                return outcome;
            } else if (settings.seed && *settings.seed != saved.seed) {
                outcome.error = fmt::format("{} holds a batch with seed {}, not {}; pass --fresh to start over",
                                            statePath.string(), saved.seed, *settings.seed);
                return outcome;
            } else {
                saved.status = done ? BatchOutcome::Status::Done : BatchOutcome::Status::Stopped;
                saved.draw = settings.draw;
                outcome = saved;
                resumed = true;
                if (done) return outcome;
            }
        }
    }
    if (!resumed) {
        outcome.seed = settings.seed ? *settings.seed
                                     : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                                           (static_cast<std::uint64_t>(::getpid()) << 40);
    }

    // The batch's log file, as the tool keeps one per run.
    std::error_code ec;
    fs::create_directories(settings.root / "Log", ec);
    std::ofstream log(settings.root / "Log" / fmt::format("log_{}.data", NowTicks()), std::ios::app);
    if (!log) eng::Log::Warning("solver: cannot open a log file in {}", (settings.root / "Log").string());

    auto writeState = [&](bool done) -> bool {
        nlohmann::ordered_json j;
        j["settings"] = key;
        j["seed"] = outcome.seed;
        j["nextDeal"] = next;
        j["tried"] = outcome.tried;
        j["deskCount"] = outcome.deskCount;
        j["seconds"] = outcome.seconds;
        j["done"] = done;
        j["WinableDeskfound"] = outcome.kept;
        j["measured"] = outcome.measured;
        j["fullAt"] = outcome.fullAt;
        std::error_code e;
        fs::create_directories(statePath.parent_path(), e);
        return eng::FileIO::WriteAtomic(statePath, j.dump());
    };
    auto allFull = [&]() {
        if (desired == INT_MAX) return false;
        for (int b = 0; b < 10; ++b) {
            if (outcome.kept[b] < desired) return false;
        }
        return true;
    };
    if (allFull()) {
        outcome.status = BatchOutcome::Status::Done;
        writeState(true);
        return outcome;
    }

    unsigned threads = settings.threads > 0 ? static_cast<unsigned>(settings.threads) : std::thread::hardware_concurrency();
    if (threads == 0) threads = 1;
    if (settings.progress) {
        std::fprintf(stderr, "draw %d: %s with seed %llu on %u threads, %d playouts of at most %d moves, %s per bucket\n", settings.draw,
                     resumed ? "continuing the batch" : "new batch", static_cast<unsigned long long>(outcome.seed), threads,
                     settings.maxTestRun, settings.maxStep, desired == INT_MAX ? std::string("no limit").c_str() : std::to_string(desired).c_str());
    }

    std::mutex mu;
    std::condition_variable readyCv, spaceCv;
    std::map<long long, DealOutcome> ready;
    std::atomic<long long> nextIndex{next};
    std::atomic<bool> halt{false};
    long long committed = next;  // guarded by mu
    const long long window = 64LL * threads;
    const MeasureSettings measure{settings.draw == 1, settings.maxTestRun, settings.maxStep};

    auto worker = [&](unsigned w) {
        FastSolver solver;
        fs::path scratch;
        if (!settings.scratchDir.empty()) {
            std::error_code e;
            fs::create_directories(settings.scratchDir, e);
            scratch = settings.scratchDir / fmt::format("tmp_draw{}_{}_{}.data", settings.draw, ::getpid(), w);
        }
        while (!halt && !stop) {
            const long long idx = nextIndex++;
            if (settings.maxDeals >= 0 && idx >= settings.maxDeals) break;
            {
                std::unique_lock lk(mu);
                spaceCv.wait(lk, [&] { return idx < committed + window || halt || stop; });
            }
            if (halt || stop) break;
            DealOutcome result;
            SolverRng rng(SolverRng::DealSeed(outcome.seed, static_cast<std::uint64_t>(idx)));
            auto deal = randomLv(settings.layout, settings.patterns, rng);
            if (!deal) {
                result.noDeal = true;
            } else {
                if (!scratch.empty()) std::ofstream(scratch, std::ios::trunc) << DeskJsonLine(deal->DeskCode) << '\n';
                const MeasureResult measured = solver.Measure(deal->DeskCode, deal->challengeCardInfos, measure, rng);
                result.record = SummarizeDeal(deal->DeskCode, measured, settings.maxTestRun, settings.filters);
            }
            {
                std::lock_guard lk(mu);
                ready.emplace(idx, std::move(result));
            }
            readyCv.notify_all();
        }
        if (!scratch.empty()) {
            std::error_code e;
            fs::remove(scratch, e);
        }
    };

    std::vector<std::thread> pool;
    for (unsigned w = 0; w < threads; ++w) pool.emplace_back(worker, w);

    const auto start = std::chrono::steady_clock::now();
    const double secondsBefore = outcome.seconds;
    const long long triedBefore = outcome.tried;
    auto elapsed = [&]() { return secondsBefore + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    auto lastProgress = std::chrono::steady_clock::now();
    auto lastState = lastProgress;

    auto printProgress = [&]() {
        if (!settings.progress) return;
        const double total = elapsed();
        const double run = total - secondsBefore;
        const double rate = run > 0 ? static_cast<double>(outcome.tried - triedBefore) / run : 0;
        double left = 0;
        for (int b = 0; b < 10 && desired != INT_MAX; ++b) {
            if (outcome.kept[b] >= desired) continue;
            const double perSecond = total > 0 ? static_cast<double>(outcome.measured[b]) / total : 0;
            left = perSecond > 0 ? std::max(left, (desired - outcome.kept[b]) / perSecond) : 1e18;
        }
        std::string kept;
        int sum = 0;
        for (int b = 0; b < 10; ++b) {
            kept += fmt::format(" {}", outcome.kept[b]);
            sum += outcome.kept[b];
        }
        std::fprintf(stderr, "draw %d  tried %lld (%.1f/s)  kept%s (total %d)  elapsed %s  left %s\n", settings.draw, outcome.tried, rate,
                     kept.c_str(), sum, Clock(total).c_str(), desired == INT_MAX ? "-" : Clock(left).c_str());
    };

    bool failed = false;
    bool finished = false;
    constexpr int kNoDealLimit = 200;
    int noDealInARow = 0;
    bool anyDeal = outcome.tried > 0 && resumed;
    while (!failed && !finished) {
        DealOutcome item;
        bool have = false;
        {
            std::unique_lock lk(mu);
            readyCv.wait_for(lk, std::chrono::milliseconds(200), [&] { return ready.count(committed) > 0 || stop; });
            if (stop) break;
            auto it = ready.find(committed);
            if (it != ready.end()) {
                item = std::move(it->second);
                ready.erase(it);
                have = true;
            } else if (settings.maxDeals >= 0 && committed >= settings.maxDeals) {
                break;
            }
        }
        if (have) {
            ++outcome.tried;
            if (item.noDeal) {
                if (log) log << "Wrong Input Data\n";
                // A layout or a set of switches that never deals would spin for ever: give up on it.
                if (++noDealInARow >= kNoDealLimit && !anyDeal) {
                    outcome.error =
                        fmt::format("Wrong Input Data: the layout or the pattern switches gave no deal in {} tries", kNoDealLimit);
                    failed = true;
                    break;
                }
            } else {
                anyDeal = true;
                noDealInARow = 0;
            }
            if (item.record) {
                SavedDeskData& record = *item.record;
                const int bucket = winrateSubPath(record.WinRate);
                ++outcome.measured[bucket];
                if (outcome.kept[bucket] < desired) {
                    const std::string name =
                        DeskName(settings.draw, static_cast<long long>(outcome.deskCount) + settings.deskIdPrefix, record.WinRate);
                    if (log) {
                        log << fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", name, record.TestRun, record.WinCount,
                                           record.MinWinStep, record.AvgWinStep, record.MaxWinStep, record.WinRate, record.AvgChoice,
                                           record.SeeChallengeStep, record.MoveFromFoudation);
                    }
                    if (std::string why = SaveResult(settings.root, record, name, bucket, settings.draw); !why.empty()) {
                        outcome.error = why;
                        failed = true;
                        break;
                    }
                    ++outcome.kept[bucket];
                    ++outcome.deskCount;
                    if (outcome.kept[bucket] == desired) outcome.fullAt[bucket] = elapsed();
                    {
                        std::lock_guard lk(mu);
                        next = committed + 1;
                    }
                    outcome.seconds = elapsed();
                    if (!writeState(false)) {
                        outcome.error = "cannot write the batch progress " + statePath.string();
                        failed = true;
                        break;
                    }
                }
            }
            {
                std::lock_guard lk(mu);
                ++committed;
                next = committed;
            }
            spaceCv.notify_all();
            if (allFull()) finished = true;
            if (settings.maxDeals >= 0 && next >= settings.maxDeals) finished = true;
        }
        if (failed) break;
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - lastProgress).count() >= settings.progressSeconds) {
            printProgress();
            lastProgress = now;
        }
        if (std::chrono::duration<double>(now - lastState).count() >= 2.0) {
            outcome.seconds = elapsed();
            if (!writeState(false)) {
                outcome.error = "cannot write the batch progress " + statePath.string();
                failed = true;
            }
            lastState = now;
        }
    }

    halt = true;
    spaceCv.notify_all();
    for (auto& t : pool) t.join();
    outcome.seconds = elapsed();
    const bool done = !failed && allFull();
    if (!failed && !writeState(done)) {
        outcome.error = "cannot write the batch progress " + statePath.string();
        failed = true;
    }
    printProgress();
    if (failed) outcome.status = BatchOutcome::Status::Failed;
    else if (done || (finished && settings.maxDeals >= 0)) outcome.status = BatchOutcome::Status::Done;
    else outcome.status = BatchOutcome::Status::Stopped;
    if (log) log.flush();
    return outcome;
}

BatchOutcome AutoGen(BatchSettings base, const std::atomic<bool>& stop) {
    base.maxTestRun = 200;
    base.filters.desiredPerBucket = 300;
    base.deskIdPrefix = 0;
    BatchOutcome outcome;
    int deskCount = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        BatchSettings settings = base;
        settings.draw = pass == 1 ? 1 : 3;
        settings.startDeskCount = deskCount;
        outcome = Solve(settings, stop);
        if (outcome.status != BatchOutcome::Status::Done) return outcome;
        deskCount = outcome.deskCount;
        eng::Log::Info("Done Step: {}", pass);
    }
    eng::Log::Info("DONE AUTO GEN");
    return outcome;
}

} // namespace solver
