// The exact solver's speed: nodes a second on one core, and the hint's latency from mid-game
// desks of winnable deals (the library's stored lines played half way), with its percentiles.
#include "solver/exact/ExactLine.h"
#include "solver/exact/ExactSolver.h"
#include "solver/exact/StoredLine.h"

#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "solver/tool/LibraryFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

struct MidGame {
    DeskData desk;
    MoveData next;  // the stored line's next step (a move to the waste is a stock press)
};

std::vector<MidGame> MidGames(int draw, std::size_t count) {
    std::string error;
    const auto packed = solver::ReadPackedResults(std::filesystem::path(BENCH_SOURCE_DIR) / "resources" / "DeskData_DeskCode" /
                                                      ("results_draw" + std::to_string(draw) + ".jsonl.xz"),
                                                  &error);
    std::vector<MidGame> out;
    for (std::size_t i = 0; i < packed.size() && out.size() < count; i += packed.size() / count + 1) {
        const auto& rec = packed[i].record;
        if (!rec.WinMove) continue;
        GamePlayTool replay;
        const std::vector<MoveData> moves = exact::StoredMoves(*rec.WinMove);
        replay.LoadReplay(rec.DeskCode, moves);
        for (std::size_t k = 0; k < moves.size() / 2; ++k) replay.ReplayStep(moves[k], draw == 1);
        out.push_back({replay.runtimeDeskdata, moves[moves.size() / 2]});
    }
    return out;
}

std::vector<DeskData> MidGameDesks(int draw, std::size_t count) {
    std::vector<DeskData> out;
    for (auto& g : MidGames(draw, count)) out.push_back(std::move(g.desk));
    return out;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<std::size_t>(p * v.size()))];
}

// A latency run's figures: its percentiles in milliseconds and in positions searched (which a
// busy machine does not change), and the share won.
void ReportLatency(benchmark::State& state, const std::vector<double>& ms, const std::vector<double>& nodes, int wins) {
    state.counters["desks"] = static_cast<double>(ms.size());
    state.counters["win_share"] = ms.empty() ? 0.0 : static_cast<double>(wins) / static_cast<double>(ms.size());
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["p95_nodes"] = Percentile(nodes, 0.95);
    state.counters["p99_nodes"] = Percentile(nodes, 0.99);
}

// Nodes a second: whole searches of opening deals of the library with a node budget.
void BM_ExactNodesPerSecond(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    std::string error;
    const auto packed = solver::ReadPackedResults(std::filesystem::path(BENCH_SOURCE_DIR) / "resources" / "DeskData_DeskCode" /
                                                      ("results_draw" + std::to_string(draw) + ".jsonl.xz"),
                                                  &error);
    exact::ExactSolver solver;
    exact::ExactLimits limits;
    limits.budgetMs = 0;
    limits.maxNodes = 200000;
    std::size_t i = 0;
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        const DeskData desk = GamePlayTool::MakeDeskData(packed[i++ % packed.size()].record.DeskCode);
        nodes += solver.Solve(desk, {draw == 1, false, 0}, limits).nodes;
    }
    state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExactNodesPerSecond)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The hint's latency: one search from a mid-game desk to a winning line (the game's budget).
void BM_ExactHintLatency(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    const auto desks = MidGameDesks(draw, 200);
    exact::ExactSolver solver(std::size_t{32} << 20);
    exact::ExactLimits limits;
    limits.budgetMs = 3000;
    std::vector<double> ms;
    std::vector<double> nodes;  // the same in positions searched, which a busy machine does not change
    int wins = 0;
    for (auto _ : state) {
        ms.clear();
        nodes.clear();
        wins = 0;
        for (const auto& d : desks) {
            const auto r = solver.Solve(d, {draw == 1, false, 0}, limits);
            ms.push_back(r.ms);
            nodes.push_back(static_cast<double>(r.nodes));
            wins += r.verdict == exact::Verdict::Win;
        }
    }
    ReportLatency(state, ms, nodes, wins);
}
BENCHMARK(BM_ExactHintLatency)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The hint after the player leaves the line: from a mid-game desk the game knows a win, the player
// makes another move (the stored line's next one, where it differs), and the new desk is searched
// with the old line's moves tried first (arg 1: guided, as the game does) or without (arg 0).
void BM_ExactHintOffTheLine(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    const bool guided = state.range(1) != 0;
    const exact::ExactRules rules{draw == 1, false, 0};
    exact::ExactSolver solver(std::size_t{32} << 20);
    exact::ExactLimits limits;
    limits.budgetMs = 3000;
    struct Case {
        DeskData after;
        std::vector<exact::ExactGuideStep> guide;
    };
    std::vector<Case> cases;
    for (const auto& g : MidGames(draw, 200)) {
        const auto known = solver.Solve(g.desk, rules, limits);
        if (known.verdict != exact::Verdict::Win || known.line.empty()) continue;
        exact::ExactAction step;
        step.stock = g.next.to.LocationCode == Location::Waste;
        if (!step.stock) step.move = g.next;
        if (step.stock == known.line.front().stock && (step.stock || step.move == known.line.front().move)) continue;  // followed
        Case c{g.desk, exact::GuideFromActions(g.desk, rules, known.line)};
        int reroll = 0;
        if (!exact::ApplyAction(c.after, rules, reroll, step)) continue;
        cases.push_back(std::move(c));
    }
    std::vector<double> ms;
    std::vector<double> nodes;
    int wins = 0;
    for (auto _ : state) {
        ms.clear();
        nodes.clear();
        wins = 0;
        for (const auto& c : cases) {
            limits.guide = guided ? &c.guide : nullptr;
            const auto r = solver.Solve(c.after, rules, limits);
            ms.push_back(r.ms);
            nodes.push_back(static_cast<double>(r.nodes));
            wins += r.verdict == exact::Verdict::Win;
        }
    }
    ReportLatency(state, ms, nodes, wins);
}
BENCHMARK(BM_ExactHintOffTheLine)->Args({1, 0})->Args({1, 1})->Args({3, 0})->Args({3, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
