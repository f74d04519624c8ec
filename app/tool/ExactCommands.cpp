// The exact solver's subcommands: `exact` decides one deal and prints the verdict and the line;
// `certify` decides a whole library draw mode (sharded like generation) and writes the verdicts
// beside the result records as certify_draw<d>.jsonl.xz.
#include "app/tool/ToolCommands.h"

#include "app/tool/ShardCli.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "rules/GamePlayTool.h"
#include "rules/RulesJson.h"
#include "solver/exact/ExactLine.h"
#include "solver/exact/ExactSolver.h"
#include "solver/exact/StoredLine.h"
#include "solver/tool/LibraryFiles.h"
#include "solver/tool/ResultFiles.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace tool {

namespace fs = std::filesystem;

namespace {

struct ExactOptions {
    std::string deck;
    std::string deckJson;
    int draw = 1;
    bool vegas = false;
    double budgetMs = 10000;
    bool quiet = false;
};

// Gives the plain string "stock" for a stock action and an object for a card move, so a reader of
// the line must accept both. Each end of a move is a pair of location code and index.
nlohmann::ordered_json ActionJson(const exact::ExactAction& a) {
    if (a.stock) return "stock";
    nlohmann::ordered_json j;
    j["card"] = a.move.from.ID;
    j["from"] = {a.move.from.LocationCode, a.move.from.index};
    j["to"] = {a.move.to.LocationCode, a.move.to.index};
    return j;
}

int RunExact(const ExactOptions& o) {
    std::string text = o.deckJson;
    // A deck file takes the place of the JSON text; the command line does not let both be given.
    if (!o.deck.empty()) {
        auto file = eng::FileIO::ReadText(o.deck);
        if (!file) {
            eng::Log::Error("exact: cannot read the deck file {}", o.deck);
            return 1;
        }
        text = *file;
    }
    std::string error;
    const std::vector<int> code = solver::ParseDeckCode(text, &error);
    if (!error.empty()) {
        eng::Log::Error("exact: {}: {}", o.deck.empty() ? "--deck-json" : o.deck, error);
        return 1;
    }
    // Reached only with a code that parsed without error.
    const DeskData desk = GamePlayTool::MakeDeskData(code);
    exact::ExactSolver solver;
    exact::ExactLimits limits;
    limits.budgetMs = o.budgetMs;
    const exact::ExactResult r = solver.Solve(desk, exact::ExactRules{o.draw == 1, o.vegas, 0}, limits);
    // A solver error is logged, yet the JSON is still printed and the exit code becomes 1. A
    // verdict alone never changes the code: an UNKNOWN without an error still ends with 0.
    if (!r.error.empty()) eng::Log::Error("exact: {}", r.error);
    nlohmann::ordered_json out;
    out["verdict"] = exact::VerdictName(r.verdict);
    // Counts all actions of the line, stock actions included, and is given even when the line
    // itself is left out.
    out["length"] = r.line.size();
    out["nodes"] = r.nodes;
    // Adding 0.5 before the cut rounds to the nearest millisecond: 12.6 becomes 13 and 12.4
    // becomes 12.
    out["ms"] = static_cast<long long>(r.ms + 0.5);
    if (!o.quiet) {
        out["line"] = nlohmann::ordered_json::array();
        for (const auto& a : r.line) out["line"].push_back(ActionJson(a));
    }
    std::printf("%s\n", out.dump().c_str());
    return r.error.empty() ? 0 : 1;
}

struct CertifyOptions {
    // A relative path, so the default works only from a working folder that contains it.
    std::string library = "resources/DeskData_DeskCode";
    int draw = 1;
    double budgetMs = 60000;
    // Zero stands for one worker per core; the option itself accepts only 1 and above.
    int threads = 0;
    solver::Shard shard;
    std::string out;
    bool guide = true;  // the stored winning line orders the search (the verdict stays the search's)
};

// Shares the deals of one results file among threads and writes one verdict line per owned deal,
// in the order of that file.
int RunCertify(const CertifyOptions& o) {
    const solver::Shard shard = o.shard;
    std::string error;
    const fs::path results = fs::path(o.library) / fmt::format("results_draw{}.jsonl.xz", o.draw);
    const auto deals = solver::ReadPackedResults(results, &error);
    if (!error.empty()) {
        eng::Log::Error("certify: {}: {}", results.string(), error);
        return 1;
    }
    // Holds positions in deals, not the deals themselves. Ownership depends on the position, so
    // all shards must read the same results file for their parts to fit together.
    std::vector<std::size_t> mine;
    for (std::size_t i = 0; i < deals.size(); ++i) {
        if (shard.Owns(static_cast<long long>(i))) mine.push_back(i);
    }
    // The standard library may report 0 cores when it cannot tell, hence the floor of 1.
    const int threads = o.threads > 0 ? o.threads : std::max(1u, std::thread::hardware_concurrency());
    // All slots exist before the threads start and each worker writes only the slot it claimed, so
    // no lock is needed and the output order does not depend on which deal finishes first.
    std::vector<std::string> lines(mine.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> won{0};
    std::mutex progress;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The workers use this function's locals by reference, which holds only because all of
        // them are joined before it returns.
        workers.emplace_back([&] {
            exact::ExactSolver solver;
            // next++ hands out the old value atomically, so no two workers get the same deal. A
            // worker stops at the first number past the end, which lets quick threads take more
            // deals than slow ones.
            for (std::size_t k = next++; k < mine.size(); k = next++) {
                const auto& deal = deals[mine[k]];
                nlohmann::ordered_json j;
                j["name"] = deal.Path;
                // An empty answer means the code is good. A bad one still gets a line, as UNKNOWN
                // with an error, so the verdicts stay matched one to one with the deals.
                if (!GamePlayTool::CheckDeckCode(deal.record.DeskCode).empty()) {
                    j["verdict"] = "UNKNOWN";
                    j["length"] = 0;
                    j["ms"] = 0;
                    j["error"] = "the deck code is not a permutation of 0-51";
                } else {
                    exact::ExactLimits limits;
                    limits.budgetMs = o.budgetMs;
                    // Declared outside the condition because limits keeps a pointer to it, which
                    // must stay valid until Solve returns.
                    std::vector<exact::ExactGuideStep> guide;
                    if (o.guide && deal.record.WinMove) {
                        guide = exact::GuideFromLine(deal.record.DeskCode, exact::StoredMoves(*deal.record.WinMove), o.draw == 1);
                        limits.guide = &guide;
                    }
                    const auto r = solver.Solve(GamePlayTool::MakeDeskData(deal.record.DeskCode),
                                                exact::ExactRules{o.draw == 1, false, 0}, limits);
                    j["verdict"] = exact::VerdictName(r.verdict);
                    j["length"] = r.line.size();
                    j["ms"] = static_cast<long long>(r.ms + 0.5);
                    if (!r.error.empty()) j["error"] = r.error;
                    if (r.verdict == exact::Verdict::Win) ++won;
                }
                lines[k] = j.dump();
                // Reports the position just finished, not how many are done: with several threads,
                // 200 can appear before 100. It goes to stderr, apart from the summary on stdout.
                if ((k + 1) % 100 == 0) {
                    std::lock_guard lock(progress);
                    std::fprintf(stderr, "certify draw %d: %zu of %zu\n", o.draw, k + 1, mine.size());
                }
            }
        });
    }
    // The slots may be read only after every worker has ended.
    for (auto& w : workers) w.join();
    std::string body;
    for (const auto& l : lines) body += l + "\n";
    // error is still empty from the check after reading, so any text in it now comes from the
    // compression.
    const std::string packed = solver::XzCompress(body, &error);
    if (!error.empty()) {
        eng::Log::Error("certify: {}", error);
        return 1;
    }
    const fs::path dir = o.out.empty() ? fs::path(o.library) : fs::path(o.out);
    // Shards carry their index and count in the name so that they can share a folder: index 2 of 4
    // in draw 1 gives certify_draw1.shard2of4.jsonl.xz.
    const std::string name = shard.count > 1 ? fmt::format("certify_draw{}.shard{}of{}.jsonl.xz", o.draw, shard.index, shard.count)
                                             : fmt::format("certify_draw{}.jsonl.xz", o.draw);
    if (!eng::FileIO::WriteAtomic(dir / name, packed)) {
        eng::Log::Error("certify: cannot write {}", (dir / name).string());
        return 1;
    }
    std::printf("draw %d: %d of %zu deals WIN; verdicts in %s\n", o.draw, won.load(), mine.size(), (dir / name).string().c_str());
    // Ends with 0 only if every owned deal is a win, and with 2 if the verdicts were written but
    // some deal is not; 1 is kept for failures. A shard that owns no deals ends with 0.
    return won.load() == static_cast<int>(mine.size()) ? 0 : 2;
}

} // namespace

void RegisterExactCommands(CLI::App& app, int& exitCode) {
    auto eo = std::make_shared<ExactOptions>();
    auto* e = app.add_subcommand("exact", "Decide one deal exactly (WIN with a line, DEAD, or UNKNOWN when the budget runs out)");
    auto* deck = e->add_option("--deck", eo->deck, "Deck code file ({\"list\": [...]})")->check(CLI::ExistingFile);
    auto* deckJson = e->add_option("--deck-json", eo->deckJson, "Deck code as JSON ([52 IDs] or {\"list\": [...]})");
    // The two sources exclude each other, but neither can be marked as required, since either one
    // is enough. The callback therefore counts them and reports when both are absent.
    deck->excludes(deckJson);
    e->add_option("--draw", eo->draw, "Draw mode (default 1)")->check(CLI::IsMember({1, 3}));
    e->add_flag("--vegas", eo->vegas, "Vegas recycle limits (draw-one none, draw-three two)");
    e->add_option("--budget-ms", eo->budgetMs, "Time budget in milliseconds (default 10000)")->check(CLI::Range(1.0, 3.6e6));
    e->add_flag("--quiet", eo->quiet, "Print the verdict without the line");
    // Parsing triggers this, and a callback has no return value, so the result travels through
    // exitCode. The shared pointer keeps the options alive until then.
    e->callback([eo, deck, deckJson, &exitCode]() {
        if (deck->count() + deckJson->count() == 0) {
            eng::Log::Error("exact: give --deck or --deck-json");
            exitCode = 1;
            return;
        }
        exitCode = RunExact(*eo);
    });

    auto co = std::make_shared<CertifyOptions>();
    auto* c = app.add_subcommand("certify", "Decide every deal of the library and write certify_draw<d>.jsonl.xz beside its results");
    c->add_option("--library", co->library, "The DeskData_DeskCode folder (default resources/DeskData_DeskCode)");
    c->add_option("--draw", co->draw, "Draw mode (default 1)")->check(CLI::IsMember({1, 3}));
    c->add_option("--budget-ms", co->budgetMs, "Time budget per deal in milliseconds (default 60000)")->check(CLI::Range(1.0, 3.6e6));
    c->add_option("--threads", co->threads, "Worker threads (default: all cores)")->check(CLI::Range(1, 1024));
    AddShardOption(c, co->shard);
    c->add_option("--out", co->out, "Folder for the verdicts (default: the library folder)");
    // The guide is on by default, so this flag needs a callback that turns the field off.
    c->add_flag("--no-guide", [co](std::int64_t) { co->guide = false; },
                "Search without trying the deal's stored winning line first");
    c->callback([co, &exitCode]() { exitCode = RunCertify(*co); });
}

} // namespace tool
