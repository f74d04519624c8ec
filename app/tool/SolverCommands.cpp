// The solver tool's subcommands: measure one deal, generate and auto-generate the deal
// library, collect, export, index, build the daily table, pack and replay.
#include "app/tool/ToolCommands.h"

#include "app/tool/ShardCli.h"

#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "solver/DealGenerator.h"
#include "solver/FastSolver.h"
#include "solver/SolveLogic.h"
#include "solver/SolveTool.h"
#include "solver/WinReplay.h"
#include "solver/tool/BatchRunner.h"
#include "solver/tool/LibraryFiles.h"
#include "solver/tool/ResultFiles.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include <csignal>
#include <unistd.h>

namespace tool {

namespace fs = std::filesystem;
using namespace solver;

namespace {

// Links Ctrl-C to the running batch: OnInterrupt sets it, and RunGenerate and RunAutoGen hand it
// by reference to Solve and AutoGen. It is atomic because the handler can write it while the batch
// is reading it.
std::atomic<bool> g_stop{false};

// The handler does no more than set the flag and reset the signal, since little else may be done
// inside a signal handler. Logging and the exit code are left to the command once its batch call
// returns.
extern "C" void OnInterrupt(int) {
    g_stop = true;
    std::signal(SIGINT, SIG_DFL);  // a second Ctrl-C ends the program at once
}

// The process ID is shifted into the bits from 40 up and XORed into the clock value, so two
// processes started in the same clock tick still get different seeds. The solve, collect and daily
// commands use it when --seed is absent.
std::uint64_t TimeSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 40);
}

// Exit codes: 0 done, 1 error, 130 stopped by Ctrl-C (what was kept is on disk).
int ExitCodeOf(const BatchOutcome& outcome) {
    // The switch has no default, so a compiler with the usual warnings points here when a new
    // status is added.
    switch (outcome.status) {
    case BatchOutcome::Status::Done: return 0;
    // By shell convention 130 is 128 plus 2, the number of SIGINT, so a calling script can tell a
    // stopped batch from a failed one.
    case BatchOutcome::Status::Stopped: return 130;
    case BatchOutcome::Status::Failed: return 1;
    }
    // Reached only if the status holds a value outside the three above; that counts as an error.
    return 1;
}

// Builds one log line from the ten bucket counts. Each count brings its own leading space, so the
// format text has none after "per bucket": counts 3, 0, 7 begin the list as "per bucket 3 0 7".
void Summarize(const BatchOutcome& o) {
    std::string kept;
    for (int b = 0; b < 10; ++b) kept += fmt::format(" {}", o.kept[b]);
    eng::Log::Info("draw {}: tried {}, kept per bucket{}, {:.0f} s, seed {}", o.draw, o.tried, kept, o.seconds, o.seed);
}

// Scratch files are named by the process that made them; those of a process that no longer runs
// (killed mid-run) are removed, so they do not pile up.
void RemoveStaleScratch(const fs::path& dir) {
    // Group 1 is the process ID, and the optional number after it is ignored. For example
    // tmp_draw1_4242_7.data and tmp_solve_4242.data both give 4242. A file that does not match the
    // whole pattern is left alone.
    static const std::regex kScratch(R"(^(?:tmp_draw\d+|tmp_solve|replay)_(\d+)(?:_\d+)?\.data$)");
    std::error_code ec;
    // A folder that does not exist yet has nothing to clear, so this is not reported as an error.
    if (!fs::is_directory(dir, ec)) return;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, m, kScratch)) continue;
        const long long pid = std::stoll(m[1].str());
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH means it does
        // not; a live process of another user fails with EPERM instead, so its file stays. The
        // lower bound matters because kill treats 0 and negative numbers as process groups, and
        // the upper one keeps the cast to a 32-bit pid_t from changing the number. errno is read
        // directly after kill, before another call can overwrite it.
        if (pid > 0 && pid < (1LL << 31) && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(entry.path(), ec);
    }
}

// A file the user named: whole, regular and of a sane size, or an error line and nothing.
std::optional<std::string> ReadUserFile(const char* command, const std::string& file, std::size_t maxBytes = kMaxInputFile) {
    // The error line is logged here under the command's name, so a caller that gets nothing back
    // needs no message of its own.
    std::string error;
    auto text = ReadInputFile(file, maxBytes, &error);
    if (!text) eng::Log::Error("{}: cannot read {}", command, error);
    return text;
}

// The command-line parser writes straight into these fields, so the initial values are the
// defaults of the options. seedGiven is separate because 0 is a valid seed and cannot stand for
// "not given".
struct SolveOptions {
    std::string deck;
    std::string deckJson;
    int draw = 1;
    int runs = 200;
    int maxStep = 500;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    bool straightforward = false;
};

// Parses the deck, measures it on one of two paths, and prints one record. Both paths end in the
// same MeasureResult, so the summary and output below do not depend on which one ran. Returns 1 on
// any failure, before anything is printed to standard output.
int RunSolve(const SolveOptions& o) {
    std::string text = o.deckJson;
    // A deck file replaces the inline JSON; the registered options already refuse both together.
    if (!o.deck.empty()) {
        auto file = ReadUserFile("solve", o.deck);
        if (!file) return 1;
        text = *file;
    }
    std::string error;
    const std::vector<int> code = ParseDeckCode(text, &error);
    // The error text decides here, not the returned vector. The message names the source the text
    // came from.
    if (!error.empty()) {
        eng::Log::Error("solve: {}: {}", o.deck.empty() ? "--deck-json" : o.deck, error);
        return 1;
    }
    // Chosen once, before the paths split, so the same --seed value seeds whichever one runs.
    const std::uint64_t seed = o.seedGiven ? o.seed : TimeSeed();
    MeasureResult result;
    if (o.straightforward) {
        SolveTool reference;
        // The name follows the pattern RemoveStaleScratch looks for. If this process is killed
        // before it removes the file, a later straightforward solve can recognise it by the dead
        // process ID. Change the name and the pattern together.
        const fs::path scratch = eng::Folders::Data() / "SolitaireTemp" / fmt::format("tmp_solve_{}.data", ::getpid());
        std::error_code ec;
        fs::create_directories(scratch.parent_path(), ec);
        // Clearing comes after the folder is created and before this run's own file is written.
        // Files of other running processes are kept, so parallel solves do not disturb each other.
        RemoveStaleScratch(scratch.parent_path());
        if (!eng::FileIO::WriteAtomic(scratch, DeskJsonLine(code))) {
            eng::Log::Error("solve: cannot write the scratch file {}", scratch.string());
            return 1;
        }
        reference.TempFilePath = scratch.string();
        reference._MaxTestRun = o.runs;
        reference._MaxStep = o.maxStep;
        // This path is told whether the mode is draw-three, while FastSolver below is told whether
        // it is draw-one. The two flags are opposites, so draw 3 gives true here and false there.
        reference.Draw3 = o.draw == 3;
        reference.RNGa.Seed(seed);
        const bool ok = reference.SolveCoroutine(&error);
        // Removed before the result is checked, so a failed solve does not leave its scratch file
        // behind.
        fs::remove(scratch, ec);
        if (!ok) {
            eng::Log::Error("solve: {}", error);
            return 1;
        }
        result = reference.Result();
    } else {
        FastSolver fast;
        SolverRng rng(seed);
        result = fast.Measure(code, {}, MeasureSettings{o.draw == 1, o.runs, o.maxStep}, rng);
    }
    // Summarized with default-constructed filters, since a single measured deal is not being
    // selected for a library.
    auto record = SummarizeDeal(code, result, o.runs, DealFilters{});
    if (!record) {
        // When SummarizeDeal yields no record, a bare one with just the deck and the number of
        // runs takes its place, so the caller still gets its one JSON line.
        record = SavedDeskData{};
        record->DeskCode = code;
        record->TestRun = o.runs;
    }
    std::printf("%s\n", ToJsonLine(*record).c_str());
    return 0;
}

// Serves both generate and autogen; autogen registers options for only some of the fields, and the
// rest keep these defaults. The filter limits start wide open. The values 0 for threads and -1 for
// maxDeals and maxSeconds lie outside the ranges the options accept, so they mean "not given".
struct GenerateOptions {
    int draw = 1;
    int perBucket = 300;
    int runs = 200;
    int maxStep = 500;
    std::string layout;
    std::vector<int> patterns;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    int threads = 0;
    std::string out;
    int prefix = 0;
    bool fresh = false;
    long long maxDeals = -1;
    int minWinRate = 0, maxWinRate = 100;
    int minWinStep = 0, maxWinStep = INT_MAX;
    int minFromFoundation = INT_MIN, maxFromFoundation = INT_MAX;
    std::vector<int> minChallenge, maxChallenge;
    Shard shard;
    double maxSeconds = -1;
};

// Turns the parsed options into batch settings. The caller passes an empty error string and must
// test it afterwards: if it is no longer empty, the returned settings may be only partly filled
// and must not be used.
BatchSettings SettingsOf(const GenerateOptions& o, std::string* error) {
    BatchSettings s;
    s.draw = o.draw;
    s.maxTestRun = o.runs;
    s.maxStep = o.maxStep;
    s.filters.desiredPerBucket = o.perBucket;
    s.filters.minWinRate = o.minWinRate;
    s.filters.maxWinRate = o.maxWinRate;
    s.filters.minStep = o.minWinStep;
    s.filters.maxStep = o.maxWinStep;
    s.filters.minMoveFromFoudation = o.minFromFoundation;
    s.filters.maxMoveFromFoudation = o.maxFromFoundation;
    s.filters.minSeeChallenge = o.minChallenge;
    s.filters.maxSeeChallenge = o.maxChallenge;
    // The set drops repeats and order, so --patterns 5,0,5 gives the same settings as 0,5.
    s.patterns = std::set<int>(o.patterns.begin(), o.patterns.end());
    if (!o.layout.empty()) {
        std::string why;
        auto text = ReadInputFile(o.layout, kMaxInputFile, &why);
        if (!text) {
            *error = "cannot read the layout file " + why;
            return s;
        }
        // The layout is parsed before the batch starts, so a bad file ends the command instead of
        // being ignored. The stored layout stays at its default when no file is named.
        auto layout = ParseLayoutText(*text, &why);
        if (!layout) {
            *error = o.layout + ": " + why;
            return s;
        }
        s.layout = *layout;
    }
    // Assigned only when the user gave a seed. Otherwise the field keeps its default, and a typed
    // 0 stays distinct from no seed at all.
    if (o.seedGiven) s.seed = o.seed;
    s.threads = o.threads;
    s.root = ToolRoot(o.out);
    s.shard = o.shard;
    s.maxSeconds = o.maxSeconds;
    s.deskIdPrefix = o.prefix;
    s.fresh = o.fresh;
    s.maxDeals = o.maxDeals;
    // Contradictory filters are refused before anything starts or is written.
    if (error->empty()) *error = CheckSettings(s);
    return s;
}

// Runs one batch with Ctrl-C turned into a request to stop. Bad settings end it before the handler
// is installed; a failed batch reports its error, and both a finished and a stopped one are
// summarized.
int RunGenerate(const GenerateOptions& o) {
    std::string error;
    BatchSettings settings = SettingsOf(o, &error);
    if (!error.empty()) {
        eng::Log::Error("generate: {}", error);
        return 1;
    }
    // The flag is cleared before the handler is installed. In the other order, a Ctrl-C arriving
    // between the two steps would be wiped out and the batch would run on.
    g_stop = false;
    std::signal(SIGINT, OnInterrupt);
    const BatchOutcome outcome = Solve(settings, g_stop);
    // From here Ctrl-C ends the program as usual, because no batch is left to read the flag.
    std::signal(SIGINT, SIG_DFL);
    if (outcome.status == BatchOutcome::Status::Failed) {
        eng::Log::Error("generate: {}", outcome.error);
        return 1;
    }
    Summarize(outcome);
    if (outcome.status == BatchOutcome::Status::Stopped) eng::Log::Info("generate: stopped; start it again to continue");
    return ExitCodeOf(outcome);
}

// Takes the options by value because it overwrites some of them; the caller's copy stays as
// parsed.
int RunAutoGen(GenerateOptions o) {
    std::string error;
    // These three are fixed for the library, whatever the options hold. The autogen command offers
    // no switches for them, though it does let --max-step change the move limit.
    o.draw = 1;
    o.runs = 200;
    o.perBucket = 300;
    const BatchSettings settings = SettingsOf(o, &error);
    if (!error.empty()) {
        eng::Log::Error("autogen: {}", error);
        return 1;
    }
    // The same order as in RunGenerate: clear the flag, install the handler, run, restore the
    // default.
    g_stop = false;
    std::signal(SIGINT, OnInterrupt);
    const BatchOutcome outcome = AutoGen(settings, g_stop);
    std::signal(SIGINT, SIG_DFL);
    if (outcome.status == BatchOutcome::Status::Failed) {
        eng::Log::Error("autogen: {}", outcome.error);
        return 1;
    }
    // Totals are logged here for a stopped run only; the outcome describes a single draw mode, so
    // the line shows one mode's counts.
    if (outcome.status == BatchOutcome::Status::Stopped) {
        Summarize(outcome);
        eng::Log::Info("autogen: stopped; start it again to continue");
    }
    return ExitCodeOf(outcome);
}

// Reads the result files into one list and writes it as JSON. Any error from MakeData ends the
// command before the target is touched, so an earlier list at that path survives.
int RunCollect(const std::vector<std::string>& files, const std::string& out, std::uint64_t seed, bool seedGiven) {
    std::vector<fs::path> paths(files.begin(), files.end());
    SolverRng rng(seedGiven ? seed : TimeSeed());
    GamePlayLvDatas collected;
    std::string error;
    MakeData(paths, rng, collected, &error);
    if (!error.empty()) {
        eng::Log::Error("collect: {}", error);
        return 1;
    }
    const fs::path target = out.empty() ? ToolRoot("") / "GamePlayLvDatas.json" : fs::path(out);
    std::error_code ec;
    // A bare name such as list.json has no parent folder, and there is nothing to create for it. A
    // failure to create the folder is not reported here; it shows as a failed write below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (!eng::FileIO::WriteAtomic(target, collected.ToJson().dump())) {
        eng::Log::Error("collect: cannot write {}", target.string());
        return 1;
    }
    eng::Log::Info("collect: {} deals into {}", collected.data.size(), target.string());
    return 0;
}

// An empty name counts as success and leaves the list as it was, which lets export run with only
// one of the two lists, or neither.
bool ReadLvDatas(const std::string& file, GamePlayLvDatas& out) {
    if (file.empty()) return true;
    auto text = ReadUserFile("export", file);
    if (!text) return false;
    auto json = ParseBoundedJson(*text);
    std::string error;
    // The parser signals bad JSON with a discarded value instead of an exception. That test comes
    // first, so FromJson never sees such a value, and the message says "not JSON" when there is no
    // error text from FromJson.
    if (json.is_discarded() || !GamePlayLvDatas::FromJson(json, out, &error)) {
        eng::Log::Error("export: {}: {}", file, json.is_discarded() ? std::string("not JSON") : error);
        return false;
    }
    return true;
}

// The lists are read in order and the first bad one ends the command, so nothing is exported from
// a half-read pair.
int RunExport(const std::string& draw1, const std::string& draw3, const std::string& out) {
    GamePlayLvDatas Draw1Prefab, Draw3Prefab;
    if (!ReadLvDatas(draw1, Draw1Prefab) || !ReadLvDatas(draw3, Draw3Prefab)) return 1;
    if (const std::string error = exportdata(ToolRoot(out), Draw1Prefab, Draw3Prefab); !error.empty()) {
        eng::Log::Error("export: {}", error);
        return 1;
    }
    eng::Log::Info("Done export");
    return 0;
}

// Shared by index and daily, so both use the same file when given the same arguments. An explicit
// index path wins; otherwise a library of data/DeskData_DeskCode gives
// data/ResourcesDeskPath.json.
fs::path IndexPathOf(const std::string& library, const std::string& index) {
    if (!index.empty()) return index;
    return fs::path(library).lexically_normal().parent_path() / "ResourcesDeskPath.json";
}

int RunIndex(const std::string& library, const std::string& index) {
    if (!fs::is_directory(library)) {
        eng::Log::Error("index: {} is not a folder", library);
        return 1;
    }
    ResourcesDeskPath paths;
    const fs::path target = IndexPathOf(library, index);
    // Keep the daily table of an existing index: indexing only refreshes the name lists.
    std::error_code existsError;
    // A missing index is normal on a first run and is passed over without an error line.
    if (auto text = fs::exists(target, existsError) ? ReadUserFile("index", target.string()) : std::nullopt) {
        auto json = ParseBoundedJson(*text);
        std::string error;
        if (json.is_discarded() || !ResourcesDeskPath::FromJson(json, paths, &error)) {
            eng::Log::Warning("index: {} is unreadable; writing a fresh one", target.string());
            // The old file is set aside before the write below replaces it, so its content can
            // still be looked at.
            eng::FileIO::KeepAsideCorrupt(target, "unreadable library index");
            // FromJson may have filled some fields before it failed; the reset keeps them out of
            // the new index.
            paths = {};
        }
    }
    paths.readData(library);
    if (!eng::FileIO::WriteAtomic(target, paths.ToJson().dump())) {
        eng::Log::Error("index: cannot write {}", target.string());
        return 1;
    }
    std::string counts;
    // Pass 0 lists draw-one and pass 1 draw-three, giving text such as "draw 1: 300 298 ...; draw
    // 3: 300 300 ...".
    for (int d = 0; d < 2; ++d) {
        counts += d == 0 ? "draw 1:" : "; draw 3:";
        for (const auto& list : d == 0 ? paths.List1 : paths.List3) counts += fmt::format(" {}", list.size());
    }
    eng::Log::Info("index: {} ({})", target.string(), counts);
    return 0;
}

// Scans the library, draws the daily table, then writes it both into the index and as
// DailyData.data. Unlike RunIndex it does not load an existing index, because the names and the
// table are both made anew.
int RunDaily(const std::string& library, const std::string& index, const std::string& out, std::uint64_t seed, bool seedGiven) {
    if (!fs::is_directory(library)) {
        eng::Log::Error("daily: {} is not a folder", library);
        return 1;
    }
    ResourcesDeskPath paths;
    paths.readData(library);
    SolverRng rng(seedGiven ? seed : TimeSeed());
    std::string error;
    // Runs before any file is written, so a library that cannot supply the table leaves the
    // existing files as they were.
    paths.GenerateDailyData(rng, &error);
    if (!error.empty()) {
        eng::Log::Error("daily: {}", error);
        return 1;
    }
    for (int d = 0; d < 2; ++d) {
        for (int b = 0; b < 10; ++b) {
            const auto size = (d == 0 ? paths.List1 : paths.List3)[b].size();
            // A warning only: 300 is the per-bucket count autogen aims for, and a smaller bucket
            // does not stop the command once the table has been built.
            if (size < 300) eng::Log::Warning("daily: draw-{} bucket {} holds {} deals, fewer than 300", d == 0 ? 1 : 3, b, size);
        }
    }
    const fs::path target = IndexPathOf(library, index);
    const fs::path dir = ToolRoot(out);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The index is written first, and the data file is not attempted if that fails. Either step
    // can lead here, so the message names both paths.
    if (!eng::FileIO::WriteAtomic(target, paths.ToJson().dump()) || !paths.ExportDailyData(dir)) {
        eng::Log::Error("daily: cannot write {} or {}", target.string(), (dir / "DailyData.data").string());
        return 1;
    }
    eng::Log::Info("daily: {} and {}", target.string(), (dir / "DailyData.data").string());
    return 0;
}

// PackLibrary reports failure through its returned text; the count is used only when that text is
// empty.
int RunPack(const std::string& from, const std::string& library) {
    int packed = 0;
    const std::string error = PackLibrary(ToolRoot(from), library, &packed);
    if (!error.empty()) {
        eng::Log::Error("pack: {}", error);
        return 1;
    }
    eng::Log::Info("pack: {} deals into {}", packed, library);
    return 0;
}

// The draw mode of a result: given, or read from its deal path or file name ("desk3_...").
int DrawOf(int given, const std::string& path) {
    // A draw mode given by the user beats the name, and the file name beats the folder: 1/desk3_7
    // gives 3. Each rfind with position 0 tests for a prefix. The result 0 means unknown, which
    // RunReplay reports.
    if (given == 1 || given == 3) return given;
    const std::string name = fs::path(path).filename().string();
    if (name.rfind("desk1_", 0) == 0) return 1;
    if (name.rfind("desk3_", 0) == 0) return 3;
    if (path.rfind("1/", 0) == 0) return 1;
    if (path.rfind("3/", 0) == 0) return 3;
    return 0;
}

// Loads one record or a whole results file into the same list, then replays each entry. A bad
// entry is reported and counted as lost, and the loop goes on, so one run shows every problem in
// the file.
int RunReplay(const std::string& file, int givenDraw, bool quiet) {
    std::vector<PackedResult> results;
    std::string error;
    // The suffix .jsonl is six characters long, so the length test keeps a file named just
    // ".jsonl" from being taken as a results file.
    const bool many = file.size() > 6 && (file.ends_with(".jsonl") || file.ends_with(".jsonl.xz"));
    if (many) {
        results = ReadPackedResults(file, &error);
    } else if (auto text = ReadInputFile(file, kMaxInputFile, &error)) {
        // The file name is stored as the entry's path, which is where DrawOf looks for the draw
        // mode.
        if (auto record = SavedDeskDataFromText(*text, &error)) results.push_back({file, *record});
    }
    if (!error.empty()) {
        eng::Log::Error("replay: {}", error);
        return 1;
    }
    int won = 0, lost = 0;
    for (const auto& r : results) {
        const int draw = DrawOf(givenDraw, r.Path);
        if (draw == 0) {
            eng::Log::Error("replay: {}: cannot tell the draw mode; pass --draw 1 or 3", r.Path);
            ++lost;
            continue;
        }
        // Must come before the uses below: WinMove is optional and is dereferenced both in the
        // printout and in the replay. When both checks fail, the message names the missing
        // WinMove.
        if (!IsPermutation52(r.record.DeskCode) || !r.record.WinMove) {
            eng::Log::Error("replay: {}: {}", r.Path, r.record.WinMove ? "DeskCode is not a permutation of 0-51" : "no WinMove");
            ++lost;
            continue;
        }
        if (!many) {
            // The numbers the tool shows for a loaded result (ReadResult).
            const auto& d = r.record;
            std::printf("TestRun %d  WinCount %d  MinWinStep %d  AvgWinStep %d  MaxWinStep %d  WinRate %d  AvgChoice %d  "
                        "SeeChallengeStep \"%s\"  MoveFromFoudation %d  SplitChoice %d\n",
                        d.TestRun, d.WinCount, d.MinWinStep, d.AvgWinStep, d.MaxWinStep, d.WinRate, d.AvgChoice, d.SeeChallengeStep.c_str(),
                        d.MoveFromFoudation, d.WinMove->SplitChoice);
        }
        // The replay plays from its own copy of the deal, never from a file another run writes.
        std::vector<std::string> steps;
        // With a null pointer no steps are collected, so the vector stays empty and the loop below
        // prints nothing. That is the case for results files and for --quiet.
        const ReplayOutcome outcome = ReplayWinMove(DeskJsonLine(r.record.DeskCode), *r.record.WinMove, draw == 1, many || quiet ? nullptr : &steps);
        for (const auto& s : steps) std::printf("%s\n", s.c_str());
        if (outcome.won) {
            ++won;
            if (!many) std::printf("won in %d steps\n", outcome.steps);
        } else {
            ++lost;
            std::printf("%s: NOT WON: %s\n", r.Path.c_str(), outcome.error.c_str());
        }
    }
    if (many) std::printf("%d of %zu winning lines replay to a win\n", won, results.size());
    // At least one win is required, so a results file with no entries returns 1 instead of passing
    // as a success.
    return lost == 0 && won > 0 ? 0 : 1;
}

// Joins shard trees into a target that must not hold deals yet, so old deals cannot mix with the
// joined ones.
int RunMerge(const std::vector<std::string>& trees, const std::string& out) {
    std::vector<fs::path> roots(trees.begin(), trees.end());
    const fs::path target = ToolRoot(out);
    std::error_code ec;
    if (fs::exists(target / "DeskData", ec) || fs::exists(target / "DeskData_DeskCode", ec)) {
        eng::Log::Error("merge: {} already holds deal files; give an empty --out", target.string());
        return 1;
    }
    MergeOutcome outcome;
    // The counts in the outcome are used only after an empty error text; index 0 is draw-one and
    // index 1 draw-three.
    if (const std::string error = MergeShards(roots, target, &outcome); !error.empty()) {
        eng::Log::Error("merge: {}", error);
        return 1;
    }
    eng::Log::Info("merge: {} shard trees, {} draw-one and {} draw-three deals into {}", outcome.shards, outcome.deals[0], outcome.deals[1],
                   target.string());
    return 0;
}

// Checks a layout and saves it as the tool's saved layout {"vs": [52 texts]} in
// SolitaireTool/InputData, named by the current time in ticks (ExportInputData).
int RunLayout(const std::string& file, const std::string& out) {
    auto text = ReadUserFile("layout", file);
    if (!text) return 1;
    std::string error;
    // Used purely as a check; the parsed layout is dropped, and the cells are read again from the
    // text below.
    if (!ParseLayoutText(*text, &error)) {
        eng::Log::Error("layout: {}: {}", file, error);
        return 1;
    }
    // Keep the cell texts as written, in deck-position order.
    std::vector<std::string> cells;
    const auto json = ParseBoundedJson(*text);
    if (!json.is_discarded() && json.is_object() && json.contains("vs")) {
        // A cell that is not a string is saved as an empty text, which keeps the later cells at
        // their positions.
        for (const auto& v : json["vs"]) cells.push_back(v.is_string() ? v.get<std::string>() : std::string());
    } else {
        std::istringstream stream(*text);
        std::string line;
        // Reading stops after 52 lines, so further lines are not saved.
        while (std::getline(stream, line) && cells.size() < 52) {
            // Files with Windows line ends leave a carriage return on each line, which would
            // otherwise be saved as part of the cell.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            cells.push_back(line);
        }
        // Pads a short file with empty cells: 50 lines give 52 cells, the last two empty.
        cells.resize(52);
    }
    const fs::path dir = ToolRoot(out) / "InputData";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path target = dir / fmt::format("{}.data", NowTicks());
    if (!eng::FileIO::WriteAtomic(target, nlohmann::ordered_json{{"vs", cells}}.dump())) {
        eng::Log::Error("layout: cannot write {}", target.string());
        return 1;
    }
    // The path goes to standard output, apart from the log call, so a script can pick up the name,
    // which it could not predict.
    std::printf("%s\n", target.string().c_str());
    eng::Log::Info("Done export");
    return 0;
}

} // namespace

// Declares each subcommand with its options and a callback that runs the matching function and
// stores its result in exitCode. The callbacks run while the app parses, after this function has
// returned. The option values therefore live in shared pointers that the callbacks hold by copy,
// and exitCode, held by reference, must outlive the parse.
void RegisterSolverCommands(CLI::App& app, int& exitCode) {
    // solve
    auto solve = std::make_shared<SolveOptions>();
    auto* s = app.add_subcommand("solve", "Measure one deal and print its result record as one JSON line");
    auto* deckOpt = s->add_option("--deck", solve->deck, "Deck code file ({\"list\": [52 IDs]})")->check(CLI::ExistingFile);
    auto* jsonOpt = s->add_option("--deck-json", solve->deckJson, "Deck code as a JSON array of 52 IDs");
    // Refuses both sources at once; the callback below refuses neither. Together they guarantee
    // exactly one.
    deckOpt->excludes(jsonOpt);
    s->add_option("--draw", solve->draw, "Draw mode")->check(CLI::IsMember({1, 3}));
    s->add_option("--runs", solve->runs, "Playouts")->check(CLI::Range(0, 1000000));
    s->add_option("--max-step", solve->maxStep, "Move limit of one playout")->check(CLI::Range(1, 100000));
    auto* seedOpt = s->add_option("--seed", solve->seed, "Random seed (default: time-dependent)");
    s->add_flag("--straightforward", solve->straightforward, "Measure on the rules core's records (slow reference path)");
    s->callback([solve, seedOpt, deckOpt, jsonOpt, &exitCode]() {
        // Thrown during parsing, so it reaches the user the same way as the parser's own option
        // errors.
        if (deckOpt->count() == 0 && jsonOpt->count() == 0) throw CLI::ValidationError("solve", "give --deck FILE or --deck-json '[...]'");
        solve->seedGiven = seedOpt->count() > 0;
        exitCode = RunSolve(*solve);
    });

    // generate and autogen
    auto gen = std::make_shared<GenerateOptions>();
    auto* g = app.add_subcommand("generate", "Generate deals and keep those that pass the filters, per win-rate bucket");
    g->add_option("--draw", gen->draw, "Draw mode")->check(CLI::IsMember({1, 3}));
    g->add_option("--per-bucket", gen->perBucket, "Deals to keep in each bucket 0-9")->check(CLI::Range(1, 1000000));
    g->add_option("--runs", gen->runs, "Playouts per deal")->check(CLI::Range(1, 1000000));
    g->add_option("--max-step", gen->maxStep, "Move limit of one playout")->check(CLI::Range(1, 100000));
    g->add_option("--layout", gen->layout, "Layout file: {\"vs\": [52 cells]} or 52 lines")->check(CLI::ExistingFile);
    // The delimiter splits one argument into several numbers, and the range check applies to each
    // of them.
    g->add_option("--patterns", gen->patterns, "Pattern switches that are on, e.g. 0,5")->delimiter(',')->check(CLI::Range(0, 12));
    auto* genSeed = g->add_option("--seed", gen->seed, "Run seed S (deal i gets its own seed from S and i)");
    g->add_option("--threads", gen->threads, "Worker threads (default: all cores)")->check(CLI::Range(1, 1024));
    g->add_option("--out", gen->out, "Output tree (default: the documents folder's SolitaireTool)");
    g->add_option("--prefix", gen->prefix, "Desk-ID prefix added to the deal numbers")->check(CLI::Range(0, 9000000));
    g->add_flag("--fresh", gen->fresh, "Start over instead of continuing an interrupted batch");
    g->add_option("--max-deals", gen->maxDeals, "Stop after this many deals tried")->check(CLI::Range(1LL, 1000000000000LL));
    g->add_option("--min-winrate", gen->minWinRate, "Filter: lowest win rate")->check(CLI::Range(0, 100));
    g->add_option("--max-winrate", gen->maxWinRate, "Filter: highest win rate")->check(CLI::Range(0, 100));
    g->add_option("--min-win-step", gen->minWinStep, "Filter: shortest win at least");
    g->add_option("--max-win-step", gen->maxWinStep, "Filter: shortest win at most");
    g->add_option("--min-move-from-foundation", gen->minFromFoundation, "Filter: first move from a foundation at least");
    g->add_option("--max-move-from-foundation", gen->maxFromFoundation, "Filter: first move from a foundation at most");
    g->add_option("--min-challenge", gen->minChallenge, "Filter: per challenge, the lowest step")->delimiter(',');
    g->add_option("--max-challenge", gen->maxChallenge, "Filter: per challenge, the highest step")->delimiter(',');
    // The option keeps a reference to this field, which stays valid because the callback below
    // holds the shared options.
    AddShardOption(g, gen->shard);
    g->add_option("--max-seconds", gen->maxSeconds, "Stop after this much batch time (it continues when started again)")
        ->check(CLI::Range(0.0, 1e9));
    g->callback([gen, genSeed, &exitCode]() {
        gen->seedGiven = genSeed->count() > 0;
        exitCode = RunGenerate(*gen);
    });

    // A separate object from the one generate uses, so values parsed for one command cannot reach
    // the other.
    auto autoOpts = std::make_shared<GenerateOptions>();
    auto* a = app.add_subcommand("autogen", "Generate the whole library: 300 deals per bucket, 200 playouts, draw-one then draw-three");
    a->add_option("--threads", autoOpts->threads, "Worker threads (default: all cores)")->check(CLI::Range(1, 1024));
    auto* autoSeed = a->add_option("--seed", autoOpts->seed, "Run seed");
    a->add_option("--max-step", autoOpts->maxStep, "Move limit of one playout (default 500)")->check(CLI::Range(1, 100000));
    a->add_option("--out", autoOpts->out, "Output tree (default: the documents folder's SolitaireTool)");
    a->add_flag("--fresh", autoOpts->fresh, "Start over instead of continuing");
    AddShardOption(a, autoOpts->shard);
    a->callback([autoOpts, autoSeed, &exitCode]() {
        autoOpts->seedGiven = autoSeed->count() > 0;
        exitCode = RunAutoGen(*autoOpts);
    });

    // collect, export, index, daily, pack, replay
    auto files = std::make_shared<std::vector<std::string>>();
    auto collectOut = std::make_shared<std::string>();
    auto collectSeed = std::make_shared<std::uint64_t>(0);
    auto* c = app.add_subcommand("collect", "Collect result files into a winning-deal list with daily indexes");
    c->add_option("files", *files, "Result record files")->required()->check(CLI::ExistingFile);
    c->add_option("--out", *collectOut, "Output file (default: SolitaireTool/GamePlayLvDatas.json)");
    auto* cSeed = c->add_option("--seed", *collectSeed, "Random seed of the daily indexes");
    c->callback([files, collectOut, collectSeed, cSeed, &exitCode]() {
        exitCode = RunCollect(*files, *collectOut, *collectSeed, cSeed->count() > 0);
    });

    // One slot per option, in the order of RunExport's parameters: draw-one list, draw-three list,
    // output tree. An option left out stays an empty string, which the called functions treat as
    // "use the default" or "no list".
    auto exportOpts = std::make_shared<std::array<std::string, 3>>();
    auto* e = app.add_subcommand("export", "Write the index lists deskdraw1.data and deskdraw3.data");
    e->add_option("--draw1", (*exportOpts)[0], "Collected draw-one list (from collect)")->check(CLI::ExistingFile);
    e->add_option("--draw3", (*exportOpts)[1], "Collected draw-three list (from collect)")->check(CLI::ExistingFile);
    e->add_option("--out", (*exportOpts)[2], "Output tree (files go to its export folder)");
    e->callback([exportOpts, &exitCode]() { exitCode = RunExport((*exportOpts)[0], (*exportOpts)[1], (*exportOpts)[2]); });

    auto indexOpts = std::make_shared<std::array<std::string, 3>>();
    auto* i = app.add_subcommand("index", "Write the library index (deal names per draw mode and bucket)");
    i->add_option("--library", (*indexOpts)[0], "The DeskData_DeskCode folder")->required();
    i->add_option("--index", (*indexOpts)[1], "Index file (default: ResourcesDeskPath.json beside the library)");
    i->callback([indexOpts, &exitCode]() { exitCode = RunIndex((*indexOpts)[0], (*indexOpts)[1]); });

    auto dailyOpts = std::make_shared<std::array<std::string, 3>>();
    auto dailySeed = std::make_shared<std::uint64_t>(0);
    auto* d = app.add_subcommand("daily", "Build the daily table (372 deal paths per draw mode) and write DailyData.data");
    d->add_option("--library", (*dailyOpts)[0], "The DeskData_DeskCode folder")->required();
    d->add_option("--index", (*dailyOpts)[1], "Index file (default: ResourcesDeskPath.json beside the library)");
    d->add_option("--out", (*dailyOpts)[2], "Folder for DailyData.data (default: the documents folder's SolitaireTool)");
    auto* dSeed = d->add_option("--seed", *dailySeed, "Random seed of the daily choice");
    // Whether a seed was given is read from the option's count inside the callback, since the
    // count is known only after parsing.
    d->callback([dailyOpts, dailySeed, dSeed, &exitCode]() {
        exitCode = RunDaily((*dailyOpts)[0], (*dailyOpts)[1], (*dailyOpts)[2], *dailySeed, dSeed->count() > 0);
    });

    auto packOpts = std::make_shared<std::array<std::string, 2>>();
    auto* p = app.add_subcommand("pack", "Copy a generated tree into the game library with its results as xz JSON lines");
    p->add_option("--from", (*packOpts)[0], "Generated tree (default: the documents folder's SolitaireTool)");
    p->add_option("--library", (*packOpts)[1], "The game's DeskData_DeskCode folder")->required();
    p->callback([packOpts, &exitCode]() { exitCode = RunPack((*packOpts)[0], (*packOpts)[1]); });

    auto mergeTrees = std::make_shared<std::vector<std::string>>();
    auto mergeOut = std::make_shared<std::string>();
    auto* mg = app.add_subcommand("merge", "Join the trees of finished shards (--shard K/N) into the tree one run makes");
    // The check makes the parser refuse a shard path that is not an existing folder before
    // RunMerge starts.
    mg->add_option("shards", *mergeTrees, "The shards' output trees")->required()->check(CLI::ExistingDirectory);
    mg->add_option("--out", *mergeOut, "The joined tree (default: the documents folder's SolitaireTool)");
    mg->callback([mergeTrees, mergeOut, &exitCode]() { exitCode = RunMerge(*mergeTrees, *mergeOut); });

    auto layoutOpts = std::make_shared<std::array<std::string, 2>>();
    auto* l = app.add_subcommand("layout", "Check a layout and save it as a saved layout in SolitaireTool/InputData");
    l->add_option("file", (*layoutOpts)[0], "Layout: {\"vs\": [52 cells]} or 52 lines")->required()->check(CLI::ExistingFile);
    l->add_option("--out", (*layoutOpts)[1], "Output tree (default: the documents folder's SolitaireTool)");
    l->callback([layoutOpts, &exitCode]() { exitCode = RunLayout((*layoutOpts)[0], (*layoutOpts)[1]); });

    auto replayFile = std::make_shared<std::string>();
    // Zero means no --draw was given. The option accepts only 1 and 3, so DrawOf can take 0 as the
    // sign to read the mode from the name.
    auto replayDraw = std::make_shared<int>(0);
    auto replayQuiet = std::make_shared<bool>(false);
    auto* r = app.add_subcommand("replay", "Play stored winning lines on the rules core; non-zero unless every one wins");
    r->add_option("file", *replayFile, "A result record file, or a results .jsonl/.jsonl.xz file")->required()->check(CLI::ExistingFile);
    r->add_option("--draw", *replayDraw, "Draw mode (default: from the deal's name or path)")->check(CLI::IsMember({1, 3}));
    r->add_flag("--quiet", *replayQuiet, "Do not print each step");
    r->callback([replayFile, replayDraw, replayQuiet, &exitCode]() { exitCode = RunReplay(*replayFile, *replayDraw, *replayQuiet); });
}

} // namespace tool
