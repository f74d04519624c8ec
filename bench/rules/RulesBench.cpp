// The move finder on a mid-game desk, and whole random playouts from the deal until stuck.
#include "rules/GamePlayTool.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "AllocationCounter.h"

namespace {

// The seed alone decides the shuffle of the codes 0 to 51, so a given build deals the same desk
// for the same seed on every run.
std::vector<std::int32_t> Deal(std::uint32_t seed) {
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    std::mt19937 rng(seed);
    std::shuffle(code.begin(), code.end(), rng);
    return code;
}

// Tally of one playout. A stock press counts in draws and not in moves, so the two must be added
// to get the steps taken.
struct Playout {
    int moves = 0;
    int draws = 0;
    bool won = false;
};

// Plays random legal moves (foundation moves down allowed) and stock presses until nothing
// new can happen: 27 presses in a row with no move, a finished desk, or a move cap.
Playout Play(DeskData& desk, std::mt19937& rng, std::vector<MoveData>& moves, bool draw1) {
    Playout p;
    int idle = 0;
    int reroll = 0, score = 0, step = 0;
    // The cap counts moves only. Stock presses need no cap of their own, because the idle counter
    // bounds how many can come between two moves.
    while (p.moves < 600) {
        GamePlayTool::findAllMove(desk, true, moves);
        if (moves.empty()) {
            // The counter rises before it is tested: the first 26 empty searches each press the
            // stock, and the 27th leaves the loop without pressing.
            if (++idle > 26) break;
            GameRules::StockButtonClick(desk, draw1, false, true, reroll, score, step);
            ++p.draws;
            continue;
        }
        // The upper bound of the distribution is inclusive, hence the minus one, and the list
        // cannot be empty here because the branch above continues. The move is copied out since
        // the next search refills the list.
        const MoveData m = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
        GameRules::MoveDeskData(desk, m.from, m.to, false);
        ++p.moves;
        // A move can open new ones, so the count of fruitless presses starts again from zero.
        idle = 0;
        if (GamePlayTool::CheckisDone(desk)) {
            p.won = true;
            break;
        }
    }
    return p;
}

// A desk some way into a game, with a good number of moves on offer.
DeskData MidGameDesk() {
    // Forty random steps are played on each of the deals 1 to 59, and the desk that ends with the
    // most moves is returned. With fixed seeds, each benchmark that calls this measures the same
    // desk.
    std::vector<MoveData> moves;
    DeskData best;
    std::size_t bestCount = 0;
    for (std::uint32_t seed = 1; seed < 60; ++seed) {
        DeskData d = GamePlayTool::MakeDeskData(Deal(seed));
        std::mt19937 rng(seed);
        int reroll = 0, score = 0, step = 0;
        for (int s = 0; s < 40; ++s) {
            GamePlayTool::findAllMove(d, true, moves);
            // A press is forced when there is no move, and otherwise chosen about one time in
            // three. The empty test comes first, which also keeps the modulo below from dividing
            // by zero.
            if (moves.empty() || rng() % 3 == 0) {
                GameRules::StockButtonClick(d, true, false, true, reroll, score, step);
            } else {
                const MoveData m = moves[rng() % moves.size()];
                GameRules::MoveDeskData(d, m.from, m.to, false);
            }
        }
        // The list still describes the desk before its last step, so it has to be searched again
        // before counting.
        GamePlayTool::findAllMove(d, true, moves);
        if (moves.size() > bestCount) {
            bestCount = moves.size();
            best = d;
        }
    }
    return best;
}

void BM_findAllMove_MidGame(benchmark::State& state) {
    const DeskData desk = MidGameDesk();
    std::vector<MoveData> moves;
    // Room is made before the first allocation reading, so that growing the buffer is not charged
    // to the measured calls.
    moves.reserve(64);
    const long long before = AllocationCount();
    for (auto _ : state) {
        GamePlayTool::findAllMove(desk, true, moves);
        benchmark::DoNotOptimize(moves.data());
    }
    state.counters["moves"] = static_cast<double>(moves.size());
    state.counters["allocs/call"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_findAllMove_MidGame);

// Counterpart of the benchmark above on the same desk: this overload returns a new vector at each
// call instead of refilling the caller's.
void BM_findAllMove_Allocating(benchmark::State& state) {
    const DeskData desk = MidGameDesk();
    for (auto _ : state) {
        auto moves = GamePlayTool::findAllMove(desk, true);
        benchmark::DoNotOptimize(moves.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_findAllMove_Allocating);

void BM_RandomPlayout(benchmark::State& state) {
    const bool draw1 = state.range(0) == 1;
    // Many deals, so that the figure is an average over easy and hard ones.
    std::vector<DeskData> starts;
    for (std::uint32_t seed = 1; seed <= 64; ++seed) starts.push_back(GamePlayTool::MakeDeskData(Deal(seed)));
    std::mt19937 rng(7);
    std::size_t next = 0;
    std::vector<MoveData> moves;
    moves.reserve(64);
    // Declared outside the loop so that assigning a start to it can reuse storage left by the
    // previous playout.
    DeskData desk;
    long long totalMoves = 0, wins = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        // The index wraps after 64 deals, but the generator runs on, so a repeated deal is played
        // with different random choices.
        desk = starts[next++ % starts.size()];
        Playout p = Play(desk, rng, moves, draw1);
        totalMoves += p.moves + p.draws;
        wins += p.won ? 1 : 0;
        benchmark::DoNotOptimize(desk.Piles.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps/playout"] =
        benchmark::Counter(static_cast<double>(totalMoves) / static_cast<double>(state.iterations()));
    state.counters["allocs/playout"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["win%"] = benchmark::Counter(100.0 * static_cast<double>(wins) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RandomPlayout)->Arg(1)->Arg(3);

} // namespace
