/*
 * Deals random layouts, measures them on several threads and keeps those that pass the filters as
 * files in ten win-rate buckets, until the buckets are full or a limit or stop ends the run.
 * Workers put each measured deal into a ring of slots; one committing thread takes them in deal
 * order, decides, names and counts, and now and then saves the progress. A later run with the same
 * settings continues from that progress. A batch can be split into shards, whose kept candidates
 * are afterwards merged into the files one whole run would have kept. Seeds per deal number make
 * this repeatable.
 */
#include "solver/tool/BatchRunner.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "solver/FastSolver.h"
#include "solver/SolveLogic.h"
#include "solver/tool/FileSyncer.h"
#include "solver/tool/ResultFiles.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Sections: settings and state; the shared run (workers and the committing writer); Solve and
// AutoGen; merging shards.

namespace solver {

namespace fs = std::filesystem;

namespace {

// Allows one batch at a time within this process: Solve claims it and gives it back. TreeLock does
// the same between processes that share an output tree.
std::atomic<bool> g_batchRunning{false};

// One progress file per draw mode, so a draw-1 and a draw-3 batch can share an output tree without
// overwriting each other's state.
fs::path StatePath(const fs::path& root, int draw) { return root / "Progress" / fmt::format("batch_draw{}.json", draw); }
fs::path ShardFolder(const fs::path& root, int draw, int bucket) {
    return root / "Shard" / std::to_string(draw) / std::to_string(bucket);
}
// Deal 42 becomes 000000000042.json. ReadCandidates relies on this form: twelve digits and the
// ending, 17 characters in all.
std::string ShardFileName(long long deal) { return fmt::format("{:012d}.json", deal); }

// Everything that decides which deals a batch keeps; a saved batch continues only with the same,
// and shards merge only with the same.
std::string SettingsKey(const BatchSettings& s) {
    // The dumped text is compared as a whole, so the order of the fields matters as much as their
    // values: adding, renaming or moving one makes saved batches refuse to continue. Seed and
    // shard are stored and compared separately. Limits on deals and time are left out, so a batch
    // can be continued with larger ones.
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
        // An empty cell still adds an empty string, so the cells after it keep their positions in
        // the list. The closing "n" or "s" tells a numeric rank from a symbol that happens to have
        // the same text.
        cells.push_back(c.empty ? std::string() : fmt::format("{};{};{};{};{};{}", c.numeric ? std::to_string(c.rank) : c.symbol,
                                                               c.red ? "R" : "B", c.offset, c.challengeKind, c.challengeNumber,
                                                               c.numeric ? "n" : "s"));
    }
    j["layout"] = cells;
    j["prefix"] = s.deskIdPrefix;
    return j.dump();
}

// What a worker hands to the committer. With noDeal set there is nothing else in it; with noDeal
// false and no record, the deal was measured but SummarizeDeal gave no record for it, so it counts
// as tried and is not kept.
struct DealOutcome {
    bool noDeal = false;
    std::optional<SavedDeskData> record;
    std::string recordText;  // its files' contents, made by the worker: they do not depend on its name
    std::string codeText;
};

// 3725 seconds give 1:02:05. Negative and huge values give "?", which PrintProgress uses by
// passing 1e18 when no estimate is possible.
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
        // The lock sits on the open file, not on the file's existence, so a .batch.lock left in
        // the folder blocks nobody. The system drops the lock when the process ends, even if it is
        // killed.
        m_fd = ::open((root / ".batch.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // LOCK_NB makes a second batch fail at once instead of waiting for the first one to end.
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

// The saved progress of a batch, as one JSON object.
struct SavedState {
    BatchOutcome outcome;
    long long next = 0;  // deals of this shard committed
    std::string key;
    bool done = false;      // every reachable bucket full
    bool finished = false;  // done, or the deal limit reached
    Shard shard;
    bool numberOn = false;
    int startDeskCount = 0;
};

// Fields read with at() must be present, or the exception turns into false; those read with
// value() have a default. On false, `out` may be half filled and must not be used.
bool ParseState(const nlohmann::json& j, SavedState& out) {
    try {
        out.key = j.at("settings").get<std::string>();
        out.outcome.seed = j.at("seed").get<std::uint64_t>();
        out.next = j.at("nextDeal").get<long long>();
        out.outcome.tried = j.at("tried").get<long long>();
        out.outcome.deskCount = j.at("deskCount").get<int>();
        out.outcome.seconds = j.at("seconds").get<double>();
        out.done = j.at("done").get<bool>();
        // Without the key a batch counts as finished just when its buckets were full, and a
        // missing shard is read as 0/1.
        out.finished = j.value("finished", out.done);
        out.numberOn = j.value("numberOn", false);
        out.startDeskCount = j.value("startDeskCount", 0);
        std::string error;
        const auto shard = ParseShard(j.value("shard", std::string("0/1")), &error);
        if (!shard) return false;
        out.shard = *shard;
        const auto kept = j.at("WinableDeskfound").get<std::vector<int>>();
        const auto measured = j.at("measured").get<std::vector<long long>>();
        const auto fullAt = j.at("fullAt").get<std::vector<double>>();
        // The lengths are checked before the loop copies into arrays of ten, and a negative
        // position or count is refused, since the run would go on counting from it.
        if (kept.size() != 10 || measured.size() != 10 || fullAt.size() != 10 || out.next < 0) return false;
        for (int b = 0; b < 10; ++b) {
            if (kept[b] < 0 || measured[b] < 0) return false;
            out.outcome.kept[b] = kept[b];
            out.outcome.measured[b] = measured[b];
            out.outcome.fullAt[b] = fullAt[b];
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// There are three results: a state; nothing with `unreadable` false, as no file exists; nothing
// with `unreadable` true, as a file exists but cannot be read or parsed. Callers that must not
// mistake a damaged file for a fresh start have to pass `unreadable`.
std::optional<SavedState> ReadState(const fs::path& path, bool* unreadable) {
    if (unreadable) *unreadable = false;
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    std::string why;
    auto text = ReadInputFile(path, kMaxInputFile, &why);
    SavedState state;
    if (text) {
        auto j = ParseBoundedJson(*text);
        if (!j.is_discarded() && ParseState(j, state)) return state;
    }
    if (unreadable) *unreadable = true;
    return std::nullopt;
}

// One batch: its settings, what it resumed from, and the workers feeding the committing writer.
class BatchRun {
public:
    BatchRun(const BatchSettings& settings, const std::atomic<bool>& stop) : m_s(settings), m_stop(stop) {}

    BatchOutcome Run();

private:
    bool Resume();                     // false: refused (m_outcome.error says why) or already done
    void Worker();
    bool Keep(DealOutcome& item, long long deal);  // files of a kept deal (written by m_syncer); false on a failed folder
    bool Commit(bool final);           // sync the kept files, then the progress that counts them
    bool AllFull() const;
    void PrintProgress();
    void Publish();
    double Elapsed() const;

    // Held by reference, like the stop flag, so both must outlive the run.
    const BatchSettings& m_s;
    const std::atomic<bool>& m_stop;
    // Belongs to the committing thread. Workers read just the seed from it, which is settled
    // before they start and does not change afterwards.
    BatchOutcome m_outcome;
    std::string m_key;
    fs::path m_statePath;
    std::ofstream m_log;
    bool m_resumed = false;

    std::mutex m_mu;
    std::condition_variable m_spaceCv;
    // Measured deals waiting for the committer, shard-local deal n in slot n % m_window: a worker
    // takes a deal only while it lies within the window past the committed ones, so each slot has
    // one writer at a time, and the lock is taken only when the window is full.
    struct Slot {
        // Hands the slot over: while false, the worker whose deal falls here may write the
        // outcome; while true, the committer may take it. The outcome itself has no lock, so it
        // must be written before the flag goes up and emptied before it comes down.
        std::atomic<bool> full{false};
        DealOutcome outcome;
    };
    std::unique_ptr<Slot[]> m_slots;
    // The next shard-local deal to hand out. Each increment gives one worker one number, so no
    // deal is measured twice in a run.
    std::atomic<long long> m_nextIndex{0};
    std::atomic<bool> m_halt{false};
    std::atomic<long long> m_committed{0};  // deals taken from the slots (changed under m_mu)
    long long m_window = 64;
    int m_pendingKept = 0;      // kept deals since the last commit
    std::set<fs::path> m_folders;  // made already
    FileSyncer m_syncer;        // their files, flushed meanwhile; a commit waits for them
    std::chrono::steady_clock::time_point m_start;
    // Seconds spent by the earlier runs of a resumed batch; this and m_triedBefore let the rate
    // and the time limit count this run alone.
    double m_secondsBefore = 0;
    long long m_triedBefore = 0;
};

double BatchRun::Elapsed() const {
    return m_secondsBefore + std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

// INT_MAX stands for no limit, so such a batch is never full. Buckets that no possible win rate
// falls into are left out, for they would stay empty and keep the batch running for ever.
bool BatchRun::AllFull() const {
    if (m_s.filters.desiredPerBucket == INT_MAX) return false;
    for (int b = 0; b < 10; ++b) {
        if (m_outcome.reachable[b] && m_outcome.kept[b] < m_s.filters.desiredPerBucket) return false;
    }
    return true;
}

void BatchRun::Publish() {
    if (!m_s.live) return;
    m_s.live->tried = m_outcome.tried;
    m_s.live->deskCount = m_outcome.deskCount;
    for (int b = 0; b < 10; ++b) m_s.live->kept[b] = m_outcome.kept[b];
}

// Settles the seed, the counts and the first deal of this run. A false with an empty error means
// the saved batch was already done, and the outcome then holds its saved numbers. A batch that
// merely reached its deal limit is not "done" and goes on from there.
bool BatchRun::Resume() {
    m_outcome.deskCount = m_s.startDeskCount;
    if (!m_s.fresh) {
        bool unreadable = false;
        auto saved = ReadState(m_statePath, &unreadable);
        if (unreadable) {
            // The damaged file is set aside rather than continued, and the code below then starts
            // a new batch.
            eng::FileIO::KeepAsideCorrupt(m_statePath, "unreadable batch progress");
        } else if (saved) {
            if (saved->key != m_key || !(saved->shard == m_s.shard)) {
                m_outcome.error = fmt::format("{} holds a batch with other settings; start it again with the same settings, "
                                              "or pass --fresh, or choose another --out", m_statePath.string());
                return false;
            }
            if (m_s.seed && *m_s.seed != saved->outcome.seed) {
                m_outcome.error = fmt::format("{} holds a batch with seed {}, not {}; pass --fresh to start over",
                                              m_statePath.string(), saved->outcome.seed, *m_s.seed);
                return false;
            }
            // The reachable buckets are not part of the progress file, so they are carried over
            // the assignment that replaces the whole outcome.
            const auto reachable = m_outcome.reachable;
            m_outcome = saved->outcome;
            m_outcome.reachable = reachable;
            m_outcome.draw = m_s.draw;
            // Deals measured after the last commit are dealt again from here. Their seeds depend
            // on the batch seed and the deal number, so they come out the same.
            m_committed = saved->next;
            m_resumed = true;
            if (saved->done) {
                m_outcome.status = BatchOutcome::Status::Done;
                return false;
            }
        }
    }
    if (!m_resumed) {
        // Mixing in the process ID gives two processes that start at the same clock tick different
        // seeds. The chosen seed is saved with the progress, so a resumed batch keeps it.
        m_outcome.seed = m_s.seed ? *m_s.seed
                                  : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                                        (static_cast<std::uint64_t>(::getpid()) << 40);
    }
    return true;
}

// Each worker has its own solver and takes the next free deal number until the limit, a halt or a
// stop. What it finds out about a deal depends on the seed and the number, not on the thread or
// the order of work.
void BatchRun::Worker() {
    FastSolver solver;
    const MeasureSettings measure{m_s.draw == 1, m_s.maxTestRun, m_s.maxStep};
    while (!m_halt && !m_stop) {
        const long long n = m_nextIndex++;
        if (m_s.maxDeals >= 0 && n >= m_s.maxDeals) break;
        // With 100 deals committed and a window of 64, deal 163 may go ahead, but deal 164 must
        // wait: it shares its slot with deal 100, which the committer has not taken yet.
        if (n >= m_committed + m_window) {
            std::unique_lock lk(m_mu);
            m_spaceCv.wait(lk, [&] { return n < m_committed + m_window || m_halt || m_stop; });
        }
        // The wait also ends on a halt or a stop, when the slot may still be in use, so this check
        // must come before the deal is measured and stored.
        if (m_halt || m_stop) break;
        DealOutcome result;
        // DealAt turns the shard's own count into the number within the whole batch, and the seed
        // comes from that number. A deal is therefore the same whether a shard or a whole run
        // measures it. The same generator then serves the playouts, so an extra draw from it would
        // change the results.
        SolverRng rng(SolverRng::DealSeed(m_outcome.seed, static_cast<std::uint64_t>(m_s.shard.DealAt(n))));
        auto deal = randomLv(m_s.layout, m_s.patterns, rng);
        if (!deal) {
            result.noDeal = true;
        } else {
            const MeasureResult measured = solver.MeasureShortest(deal->DeskCode, deal->challengeCardInfos, measure, rng);
            result.record = SummarizeDeal(deal->DeskCode, measured, m_s.maxTestRun, m_s.filters);
            if (result.record) {
                // The texts are made here so that this work is spread over the workers and the
                // single committer has less to do per deal.
                result.recordText = ToJsonLine(*result.record);
                result.codeText = DeckCodeText(result.record->DeskCode);
            }
        }
        Slot& slot = m_slots[static_cast<std::size_t>(n % m_window)];
        slot.outcome = std::move(result);
        slot.full = true;  // the committer looks for it (no wake-up per deal: see Run)
    }
}

// Runs on the committing thread and uses up the item's texts. It does not raise the kept counts:
// Run does that once this has returned true.
bool BatchRun::Keep(DealOutcome& item, long long deal) {
    const SavedDeskData& record = *item.record;
    const int bucket = winrateSubPath(record.WinRate);
    // A whole run can number its deals at once: the first one kept gets startDeskCount plus the
    // prefix. A shard cannot know how many deals the other shards keep before this one, so it
    // names the file by deal number and MergeShards gives the final name.
    const std::string name = m_s.shard.Whole()
                                 ? DeskName(m_s.draw, static_cast<long long>(m_outcome.deskCount) + m_s.deskIdPrefix, record.WinRate)
                                 : ShardFileName(deal);
    if (m_log) {
        m_log << fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", name, record.TestRun, record.WinCount, record.MinWinStep,
                             record.AvgWinStep, record.MaxWinStep, record.WinRate, record.AvgChoice, record.SeeChallengeStep,
                             record.MoveFromFoudation);
    }
    // The files are written by the syncer's threads; the commit waits for them.
    auto folderReady = [&](const fs::path& folder) {
        // Remembers the folders made in this run, so the file system is not asked again for every
        // kept deal.
        if (m_folders.count(folder)) return true;
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            m_outcome.error = fmt::format("cannot create {}: {}", folder.string(), ec.message());
            return false;
        }
        m_folders.insert(folder);
        return true;
    };
    if (m_s.shard.Whole()) {
        const ResultPaths paths = ResultPathsOf(m_s.root, name, bucket, m_s.draw);
        if (!folderReady(paths.record.parent_path()) || !folderReady(paths.code.parent_path())) return false;
        m_syncer.Write(paths.record, std::move(item.recordText));
        m_syncer.Write(paths.code, std::move(item.codeText));
    } else {
        // A shard stores the record alone; the merge writes the final files from it.
        const fs::path folder = ShardFolder(m_s.root, m_s.draw, bucket);
        if (!folderReady(folder)) return false;
        m_syncer.Write(folder / name, std::move(item.recordText));
    }
    ++m_pendingKept;
    return true;
}

// `final` marks the commit after the loop, the one that may declare the batch finished by its deal
// limit.
bool BatchRun::Commit(bool final) {
    m_outcome.seconds = Elapsed();
    // The kept files reach the disk before the progress that counts them: after a crash the batch
    // continues from a commit whose files are all there (later ones are written again, the same).
    bool flushed = true;
    // Two failures are told apart: a file that could not be written ends the batch before the
    // progress can count it, while a failed flush is just a warning, as the files have been
    // written.
    if (!m_syncer.Wait(&flushed)) {
        m_outcome.error = "cannot write the kept deals' files in " + m_s.root.string();
        return false;
    }
    if (!flushed) eng::Log::Warning("solver: cannot sync the kept files in {}", m_s.root.string());
    m_pendingKept = 0;
    nlohmann::ordered_json j;
    j["settings"] = m_key;
    j["seed"] = m_outcome.seed;
    j["shard"] = m_s.shard.Text();
    j["numberOn"] = m_s.numberOn;
    j["startDeskCount"] = m_s.startDeskCount;
    {
        std::lock_guard lk(m_mu);
        j["nextDeal"] = m_committed.load();
    }
    j["tried"] = m_outcome.tried;
    j["deskCount"] = m_outcome.deskCount;
    j["seconds"] = m_outcome.seconds;
    const bool done = AllFull();
    j["done"] = done;
    // With maxDeals 1000, a run that got through all 1000 is finished even if buckets are still
    // short, and its shard can be merged. One stopped at deal 600 is not, and MergeShards refuses
    // it.
    j["finished"] = done || (final && m_s.maxDeals >= 0 && m_committed >= m_s.maxDeals);
    j["WinableDeskfound"] = m_outcome.kept;
    j["measured"] = m_outcome.measured;
    j["fullAt"] = m_outcome.fullAt;
    std::error_code e;
    fs::create_directories(m_statePath.parent_path(), e);
    if (!eng::FileIO::WriteAtomic(m_statePath, j.dump())) {
        m_outcome.error = "cannot write the batch progress " + m_statePath.string();
        return false;
    }
    return true;
}

void BatchRun::PrintProgress() {
    if (!m_s.progress) return;
    const int desired = m_s.filters.desiredPerBucket;
    const double total = Elapsed();
    const double run = total - m_secondsBefore;
    // The rate covers this run alone, whereas the estimate below uses the time and counts of the
    // whole batch, which are steadier just after a resume.
    const double rate = run > 0 ? static_cast<double>(m_outcome.tried - m_triedBefore) / run : 0;
    double left = 0;
    for (int b = 0; b < 10 && desired != INT_MAX; ++b) {
        if (!m_outcome.reachable[b] || m_outcome.kept[b] >= desired) continue;
        // The slowest bucket decides the time left. With 50 deals measured in 100 seconds a bucket
        // gains 0.5 a second, so one that holds 50 of 250 needs another 400 seconds, shown as
        // 0:06:40. A bucket with no deal yet gives 1e18, which stays the maximum and prints as
        // "?".
        const double perSecond = total > 0 ? static_cast<double>(m_outcome.measured[b]) / total : 0;
        left = perSecond > 0 ? std::max(left, (desired - m_outcome.kept[b]) / perSecond) : 1e18;
    }
    std::string kept;
    int sum = 0;
    for (int b = 0; b < 10; ++b) {
        kept += fmt::format(" {}", m_outcome.kept[b]);
        sum += m_outcome.kept[b];
    }
    std::fprintf(stderr, "draw %d%s  tried %lld (%.1f/s)  kept%s (total %d)  elapsed %s  left %s\n", m_s.draw,
                 m_s.shard.Whole() ? "" : (" shard " + m_s.shard.Text()).c_str(), m_outcome.tried, rate, kept.c_str(), sum,
                 Clock(total).c_str(), desired == INT_MAX ? "-" : Clock(left).c_str());
}

// Sets the batch up, starts the workers and then commits on the calling thread until the batch is
// full, limited, stopped or failed. Returns when the workers have ended. An early return with an
// error means nothing was measured.
BatchOutcome BatchRun::Run() {
    using Clock = std::chrono::steady_clock;
    const auto setupStart = Clock::now();
    // -1 marks a bucket that has not been filled; the real value is the elapsed time at which it
    // got its last deal.
    m_outcome.fullAt.fill(-1);
    m_outcome.draw = m_s.draw;
    m_outcome.reachable = ReachableBuckets(m_s.maxTestRun, m_s.filters);
    if (std::string why = CheckSettings(m_s); !why.empty()) {
        m_outcome.error = why;
        return m_outcome;
    }
    // Taken before the progress is read and held until the method returns: otherwise two processes
    // could continue from the same state and number their deals alike.
    TreeLock lock(m_s.root);
    if (!lock.Held()) {
        m_outcome.error = lock.Busy() ? fmt::format("another batch is running on {}: one batch at a time", m_s.root.string())
                                      : fmt::format("cannot lock the output folder {}", m_s.root.string());
        return m_outcome;
    }
    m_key = SettingsKey(m_s);
    m_statePath = StatePath(m_s.root, m_s.draw);
    if (!Resume()) return m_outcome;
    Publish();

    std::error_code ec;
    fs::create_directories(m_s.root / "Log", ec);
    m_log.open(m_s.root / "Log" / fmt::format("log_{}.data", NowTicks()), std::ios::app);
    // The log is an extra: without it the batch goes on, and each later write checks the stream
    // first.
    if (!m_log) eng::Log::Warning("solver: cannot open a log file in {}", (m_s.root / "Log").string());

    if (AllFull()) {
        m_outcome.status = Commit(true) ? BatchOutcome::Status::Done : BatchOutcome::Status::Failed;
        return m_outcome;
    }
    unsigned threads = m_s.threads > 0 ? static_cast<unsigned>(m_s.threads) : std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is not known.
    if (threads == 0) threads = 1;
    const int desired = m_s.filters.desiredPerBucket;
    if (m_s.progress) {
        std::fprintf(stderr, "draw %d: %s with seed %llu on %u threads%s, %d playouts of at most %d moves, %s per bucket\n", m_s.draw,
                     m_resumed ? "continuing the batch" : "new batch", static_cast<unsigned long long>(m_outcome.seed), threads,
                     m_s.shard.Whole() ? "" : (", shard " + m_s.shard.Text()).c_str(), m_s.maxTestRun, m_s.maxStep,
                     desired == INT_MAX ? "no limit" : std::to_string(desired).c_str());
    }

    // Start position, window and slots must be in place before the threads start, since the
    // workers read them without a lock.
    m_nextIndex = m_committed.load();
    // Deals measured past the last one a batch keeps are wasted: 64 a thread spent about a third
    // more CPU on 13 threads than on one; 16 a thread keeps that near a tenth without stalls.
    m_window = 16LL * threads;
    m_slots = std::make_unique<Slot[]>(static_cast<std::size_t>(m_window));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < threads; ++w) pool.emplace_back([this] { Worker(); });

    m_start = std::chrono::steady_clock::now();
    m_secondsBefore = m_outcome.seconds;
    m_triedBefore = m_outcome.tried;
    auto lastProgress = m_start;
    auto lastCommit = m_start;

    bool failed = false;
    bool finished = false;
    bool timedOut = false;
    constexpr int kNoDealLimit = 200;
    int noDealInARow = 0;
    // A resumed batch with deals behind it counts as one that can deal, so a run of misses does
    // not end it.
    bool anyDeal = m_outcome.tried > 0 && m_resumed;
    // Takes the deals strictly in the order of their numbers, however the workers finish. Which
    // deals are kept and what they are called therefore does not depend on the number of threads
    // or their speed.
    while (!failed && !finished) {
        DealOutcome item;
        bool have = false;
        long long number = 0;
        // The committer is not woken for every deal (thousands a second, a thread switch each):
        // it looks again after a millisecond and then takes every deal that is ready in order.
        Slot& slot = m_slots[static_cast<std::size_t>(m_committed % m_window)];
        if (!slot.full) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (m_stop) break;
        if (slot.full) {
            number = m_committed;
            item = std::move(slot.outcome);
            slot.outcome = DealOutcome{};
            slot.full = false;  // before the count moves on, so the slot's next deal finds it empty
            have = true;
        } else if (m_s.maxDeals >= 0 && m_committed >= m_s.maxDeals) {
            // Workers do not measure past the limit, so this slot would stay empty and the loop
            // would wait for ever. A batch resumed with its limit already reached gets here.
            break;
        }
        if (have) {
            // Tries without a deal count too, so `tried` moves in step with the committed deals.
            ++m_outcome.tried;
            if (item.noDeal) {
                if (m_log) m_log << "Wrong Input Data\n";
                // A layout or a set of switches that never deals would spin for ever: give up on it.
                if (++noDealInARow >= kNoDealLimit && !anyDeal) {
                    m_outcome.error =
                        fmt::format("Wrong Input Data: the layout or the pattern switches gave no deal in {} tries", kNoDealLimit);
                    failed = true;
                    break;
                }
            } else {
                anyDeal = true;
                noDealInARow = 0;
            }
            if (item.record) {
                const int bucket = winrateSubPath(item.record->WinRate);
                // Counts each deal with a record, also when its bucket is already full;
                // PrintProgress takes the bucket's rate from it. A surplus deal gets no files.
                ++m_outcome.measured[bucket];
                if (m_outcome.kept[bucket] < desired) {
                    if (!Keep(item, m_s.shard.DealAt(number))) {
                        failed = true;
                        break;
                    }
                    ++m_outcome.kept[bucket];
                    ++m_outcome.deskCount;
                    if (m_outcome.kept[bucket] == desired) m_outcome.fullAt[bucket] = Elapsed();
                }
            }
            {
                // The lock closes a gap: a worker that has just found the window full and is about
                // to sleep would otherwise miss this step and the notice after it.
                std::lock_guard lk(m_mu);
                ++m_committed;
            }
            // Wakes all waiting workers, because each waits for its own number and a single
            // wake-up could reach one whose turn has not come.
            m_spaceCv.notify_all();
            Publish();
            // Checked after each deal, so the batch ends exactly at the deal that fills the last
            // bucket, and what workers have measured beyond it is dropped.
            if (AllFull()) finished = true;
            if (m_s.maxDeals >= 0 && m_committed >= m_s.maxDeals) finished = true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - lastProgress).count() >= m_s.progressSeconds) {
            PrintProgress();
            lastProgress = now;
        }
        // Whichever comes first, enough kept files or enough time, triggers a commit. A finished
        // batch skips it, as the final commit follows right after the loop.
        if (!finished && (m_pendingKept >= m_s.commitDeals ||
                          std::chrono::duration<double>(now - lastCommit).count() >= m_s.commitSeconds)) {
            if (!Commit(false)) failed = true;
            lastCommit = now;
        }
        // Time from earlier runs is taken off, so the limit applies to this run and a resumed
        // batch gets its full share again.
        if (m_s.maxSeconds >= 0 && Elapsed() - m_secondsBefore >= m_s.maxSeconds) {
            timedOut = true;
            break;
        }
    }

    const auto measured = Clock::now();
    m_halt = true;
    m_spaceCv.notify_all();
    // After the join no worker touches the slots any more, so the full ones can be counted below.
    for (auto& t : pool) t.join();
    const auto joined = Clock::now();
    // Also done after a stop or a timeout, so no committed deal is lost. After a failure it is
    // skipped: the progress on disk stays at the last good commit, and the deals since then are
    // measured again.
    if (!failed && !Commit(true)) failed = true;
    PrintProgress();
    if (m_s.progress) {
        // Where a short run's time goes: what does not shrink with more threads shows here.
        auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        long long ahead = 0;  // measured ahead of the committer and never needed
        for (long long k = 0; k < m_window; ++k) ahead += m_slots[static_cast<std::size_t>(k)].full ? 1 : 0;
        std::fprintf(stderr,
                     "draw %d: set up %.1f ms, measured %.1f ms, workers stopped in %.1f ms, final commit %.1f ms; %lld deals "
                     "measured ahead and not needed\n",
                     m_s.draw, ms(setupStart, m_start), ms(m_start, measured), ms(measured, joined), ms(joined, Clock::now()), ahead);
    }
    const bool done = !failed && AllFull();
    // Reaching the deal limit counts as Done like full buckets do; a stop or the time limit gives
    // Stopped, which the next run can continue.
    if (failed) m_outcome.status = BatchOutcome::Status::Failed;
    else if (done || (finished && m_s.maxDeals >= 0)) m_outcome.status = BatchOutcome::Status::Done;
    else m_outcome.status = BatchOutcome::Status::Stopped;
    if (timedOut && !done && m_s.progress) std::fprintf(stderr, "draw %d: stopped after %.0f s, the time limit\n", m_s.draw, m_s.maxSeconds);
    if (m_log) m_log.flush();
    return m_outcome;
}

} // namespace

// Tries every possible number of wins. With 3 playouts there are three possible rates, so at most
// three buckets can fill. Zero wins are left out: a deal with no win is not expected in any
// bucket.
std::array<bool, 10> ReachableBuckets(int maxTestRun, const DealFilters& filters) {
    std::array<bool, 10> reachable{};
    for (int wins = 1; wins <= maxTestRun; ++wins) {
        const int rate = WinRateOf(wins, maxTestRun);
        if (rate >= filters.minWinRate && rate <= filters.maxWinRate) reachable[winrateSubPath(rate)] = true;
    }
    return reachable;
}

// Returns the first problem found as a message for the user, or an empty string when the batch can
// run. Run calls it before it touches the output folder.
std::string CheckSettings(const BatchSettings& s) {
    const DealFilters& f = s.filters;
    if (s.draw != 1 && s.draw != 3) return fmt::format("draw mode {}: give 1 or 3", s.draw);
    if (s.maxTestRun < 1 || s.maxTestRun > 1000000) return fmt::format("{} playouts per deal: give 1 ... 1000000", s.maxTestRun);
    if (s.maxStep < 1 || s.maxStep > 100000) return fmt::format("a move limit of {}: give 1 ... 100000", s.maxStep);
    if (f.desiredPerBucket < 1) return fmt::format("{} deals per bucket: give at least 1", f.desiredPerBucket);
    if (f.minWinRate > f.maxWinRate) return fmt::format("the lowest win rate {} lies above the highest {}", f.minWinRate, f.maxWinRate);
    if (f.minStep > f.maxStep) return fmt::format("the shortest win's lowest length {} lies above its highest {}", f.minStep, f.maxStep);
    if (f.minMoveFromFoudation > f.maxMoveFromFoudation) {
        return fmt::format("the lowest first move from a foundation {} lies above the highest {}", f.minMoveFromFoudation,
                           f.maxMoveFromFoudation);
    }
    // The two lists may differ in length; limits without a counterpart are not compared.
    for (std::size_t i = 0; i < std::min(f.minSeeChallenge.size(), f.maxSeeChallenge.size()); ++i) {
        if (f.minSeeChallenge[i] > f.maxSeeChallenge[i]) {
            return fmt::format("challenge {}: the lowest step {} lies above the highest {}", i, f.minSeeChallenge[i], f.maxSeeChallenge[i]);
        }
    }
    const auto reachable = ReachableBuckets(s.maxTestRun, f);
    if (std::none_of(reachable.begin(), reachable.end(), [](bool b) { return b; })) {
        return fmt::format("no win rate of {} playouts lies in {} ... {}: no deal could ever be kept", s.maxTestRun, f.minWinRate, f.maxWinRate);
    }
    if (s.deskIdPrefix < 0 || s.startDeskCount < 0) return "the desk-ID prefix and the start count must not be negative";
    // Ten buckets of 300 add at most 3000 numbers to the prefix and the start count. An unlimited
    // batch is counted as 100000000 a bucket, a billion in all; ten times INT_MAX would be over 21
    // billion and would rule out every unlimited batch.
    if (static_cast<long long>(s.deskIdPrefix) + s.startDeskCount + 10LL * std::min(f.desiredPerBucket, 100000000) > 9999999999LL) {
        return "the deal numbers would pass 10 digits: lower the desk-ID prefix or the deals per bucket";
    }
    if (s.shard.count < 1 || s.shard.index < 0 || s.shard.index >= s.shard.count) return "the shard must be K/N with 0 <= K < N";
    return {};
}

bool BatchRunning() { return g_batchRunning.load(); }

// Reads the saved progress without taking the tree's lock. A missing and an unreadable file both
// give nothing, and a batch whose buckets are not full is reported as Stopped. The reachable
// buckets are not stored, so they are not filled in here.
std::optional<BatchOutcome> ReadBatchState(const fs::path& root, int draw, bool* done) {
    auto state = ReadState(StatePath(root, draw), nullptr);
    if (!state) return std::nullopt;
    if (done) *done = state->done;
    state->outcome.status = state->done ? BatchOutcome::Status::Done : BatchOutcome::Status::Stopped;
    state->outcome.draw = draw;
    return state->outcome;
}

BatchOutcome Solve(const BatchSettings& settings, const std::atomic<bool>& stop) {
    bool expected = false;
    // Test and claim are one atomic step, so of two threads calling at once just one gets through.
    if (!g_batchRunning.compare_exchange_strong(expected, true)) {
        BatchOutcome refused;
        refused.draw = settings.draw;
        refused.error = "a batch is already running: one batch at a time";
        return refused;
    }
    // Made after the claim, so a refused call does not clear the flag of the batch that is
    // running. It is declared before `run` and so destroyed after it, and it also clears the flag
    // when an exception leaves the function.
    struct Release {
        ~Release() { g_batchRunning = false; }
    } release;
    BatchRun run(settings, stop);
    return run.Run();
}

// Runs draw 1 and then draw 3 with fixed playouts and bucket sizes, whatever the caller put there.
// The second pass goes on with the first one's numbers: ten buckets of 300 filled from 0 make it
// start at 3000. Called again after a stop in pass 2, pass 1 finds its saved batch done and
// returns the same count.
BatchOutcome AutoGen(BatchSettings base, const std::atomic<bool>& stop) {
    base.maxTestRun = 200;
    base.filters.desiredPerBucket = 300;
    base.deskIdPrefix = 0;
    BatchOutcome outcome;
    int deskCount = base.startDeskCount;
    for (int pass = 1; pass <= 2; ++pass) {
        BatchSettings settings = base;
        settings.draw = pass == 1 ? 1 : 3;
        settings.startDeskCount = deskCount;
        settings.numberOn = pass == 2;
        outcome = Solve(settings, stop);
        // The second pass needs the final count of the first, so anything but Done ends the
        // sequence here.
        if (outcome.status != BatchOutcome::Status::Done) return outcome;
        deskCount = outcome.deskCount;
        eng::Log::Info("Done Step: {}", pass);
    }
    eng::Log::Info("DONE AUTO GEN");
    return outcome;
}

// ---- merging shards ----

namespace {

struct ShardRun {
    fs::path root;
    SavedState state;
};

struct Candidate {
    long long deal = 0;
    SavedDeskData record;
};

// Reads the candidates of one shard tree for one draw; empty on success, else why.
std::string ReadCandidates(const ShardRun& run, int draw, std::map<long long, Candidate> (&buckets)[10]) {
    for (int b = 0; b < 10; ++b) {
        const fs::path folder = ShardFolder(run.root, draw, b);
        std::error_code ec;
        // A shard makes a bucket's folder when it keeps the first deal for it, so a missing one
        // just means there were none.
        if (!fs::is_directory(folder, ec)) continue;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".tmp")) continue;  // a write cut off by a kill; its deal is written again
            long long deal = -1;
            // The first character that is not a digit must be the dot at index 12, so exactly
            // twelve digits come before the ending, and stoll cannot overflow on them.
            if (name.size() != 17 || !name.ends_with(".json") || name.find_first_not_of("0123456789") != 12) {
                return entry.path().string() + ": not a shard candidate file";
            }
            deal = std::stoll(name.substr(0, 12));
            if (!run.state.shard.Owns(deal)) return fmt::format("{}: deal {} does not belong to shard {}", entry.path().string(), deal,
                                                                run.state.shard.Text());
            if (deal >= run.state.shard.DealAt(run.state.next)) continue;  // measured after the last commit
            std::string why;
            auto text = ReadInputFile(entry.path(), kMaxInputFile, &why);
            if (!text) return why;
            auto record = SavedDeskDataFromText(*text, &why);
            if (!record) return entry.path().string() + ": " + why;
            if (!IsPermutation52(record->DeskCode)) return entry.path().string() + ": DeskCode is not a permutation of 0-51";
            if (winrateSubPath(record->WinRate) != b) return entry.path().string() + ": its win rate does not belong in this bucket";
            // The map is sorted by deal number, which puts the candidates of all shards into one
            // common order.
            buckets[b][deal] = Candidate{deal, std::move(*record)};
        }
    }
    return {};
}

} // namespace

// Checks and plans both draw modes before it writes a file, so shards that do not fit together
// leave the output folder untouched. Returns an empty string on success; `outcome` is set in that
// case alone.
std::string MergeShards(const std::vector<fs::path>& shardRoots, const fs::path& out, MergeOutcome* outcome) {
    MergeOutcome result;
    struct Plan {
        std::string name;
        int bucket = 0;
        SavedDeskData record;
        int draw = 1;
    };
    std::vector<Plan> plan;
    int drawOneCount = 0;
    int drawOneStart = 0;
    bool anyDraw = false;
    std::set<std::string> distinctRoots;
    for (int draw : {1, 3}) {
        std::map<int, ShardRun> byIndex;
        std::optional<SavedState> first;
        for (const auto& root : shardRoots) {
            std::error_code ec;
            // The resolved path lets the same tree, given twice or through a link, count as one.
            const fs::path canonical = fs::weakly_canonical(root, ec);
            distinctRoots.insert(canonical.string());
            bool unreadable = false;
            auto state = ReadState(StatePath(root, draw), &unreadable);
            if (unreadable) return StatePath(root, draw).string() + ": unreadable batch progress";
            // A tree without progress for this draw is passed over; if its shard is needed, the
            // check for missing indexes reports it.
            if (!state) continue;
            if (state->shard.Whole()) return root.string() + ": a whole run, not a shard (made without --shard K/N)";
            if (!first) first = state;
            if (state->key != first->key || state->outcome.seed != first->outcome.seed || state->shard.count != first->shard.count ||
                state->numberOn != first->numberOn || state->startDeskCount != first->startDeskCount) {
                return fmt::format("{}: draw-{} shard {} was made with other settings, seed or shard count than shard {}", root.string(),
                                   draw, state->shard.Text(), first->shard.Text());
            }
            if (!state->finished) return fmt::format("{}: draw-{} shard {} is not finished; run it to the end first", root.string(), draw,
                                                     state->shard.Text());
            auto [it, inserted] = byIndex.emplace(state->shard.index, ShardRun{root, *state});
            // The same tree given again is harmless; two different trees with the same shard are
            // refused, as it would be unclear which one counts.
            if (!inserted && fs::weakly_canonical(it->second.root, ec) != canonical) {
                return fmt::format("shard {} of draw {} is given twice: {} and {}", state->shard.Text(), draw, it->second.root.string(),
                                   root.string());
            }
        }
        if (!first) continue;
        anyDraw = true;
        for (int k = 0; k < first->shard.count; ++k) {
            if (!byIndex.count(k)) return fmt::format("draw {}: shard {}/{} is missing", draw, k, first->shard.count);
        }
        // The batch's own limits are read back from its settings text, so the caller need not give
        // them again. The parse does not throw; without the field the buckets have no limit.
        const auto key = nlohmann::json::parse(first->key, nullptr, false);
        const int perBucket = key.is_object() ? key.value("perBucket", INT_MAX) : INT_MAX;
        const int prefix = key.is_object() ? key.value("prefix", 0) : 0;
        std::map<long long, Candidate> buckets[10];
        for (const auto& [k, run] : byIndex) {
            if (std::string why = ReadCandidates(run, draw, buckets); !why.empty()) return why;
        }
        // One run keeps, in deal order, the first deals that measure into each bucket until it is
        // full; every shard kept at least its own first ones, so their union holds all of them.
        std::vector<std::pair<long long, int>> kept;  // deal, bucket
        for (int b = 0; b < 10; ++b) {
            int n = 0;
            for (const auto& [deal, c] : buckets[b]) {
                // If one shard kept deals 4 and 9 and another 5 and 12, a bucket of 2 takes 4 and
                // 5, as a single run would have done.
                if (n++ >= perBucket) break;
                kept.emplace_back(deal, b);
            }
        }
        // Back to deal order across all buckets, because the running number in a name follows the
        // order in which a single run would have kept the deals.
        std::sort(kept.begin(), kept.end());
        // With numberOn, draw 3 continues where draw 1 ended in this merge, which works because
        // draw 1 is handled first. The shards' own start count cannot serve here, since the total
        // of draw 1 is known just after its shards are merged.
        int deskCount = first->numberOn && draw == 3 ? drawOneStart + drawOneCount : first->startDeskCount;
        if (draw == 1) drawOneStart = first->startDeskCount;
        const int startCount = deskCount;
        for (const auto& [deal, b] : kept) {
            Candidate& c = buckets[b][deal];
            // The values in braces are evaluated from left to right, so the name reads the win
            // rate before the record is moved away.
            plan.push_back(Plan{DeskName(draw, static_cast<long long>(deskCount) + prefix, c.record.WinRate), b, std::move(c.record), draw});
            ++deskCount;
        }
        if (draw == 1) drawOneCount = deskCount - startCount;
        result.deals[draw == 1 ? 0 : 1] = deskCount - startCount;
    }
    if (!anyDraw) return "no shard progress found in the given trees (Progress/batch_draw1.json or batch_draw3.json)";
    for (const auto& p : plan) {
        if (std::string why = SaveResult(out, p.record, p.name, p.bucket, p.draw, false); !why.empty()) return why;
    }
    // The files are written by now, so a failed sync gives a warning and the merge still succeeds.
    if (!SyncTree(out)) eng::Log::Warning("merge: cannot sync {}", out.string());
    result.shards = static_cast<int>(distinctRoots.size());
    if (outcome) *outcome = result;
    return {};
}

} // namespace solver
