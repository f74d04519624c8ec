// Writing and reading the saved files. A full game (300 undo records of 52 cards) is about a
// megabyte and is written at every pause, so its write must stay well under a frame or two.
#include "session/SavedFiles.h"
#include "tests/session/SampleGames.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() {
    const fs::path folder = fs::temp_directory_path() / ("saves-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// Text of the game, in memory only: the cost of the JSON itself.
void BM_GameText(benchmark::State& state) {
    const CurrentGameState game = SampleGames::Game(42, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = SavedFiles::CurrentGameStateText(game);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_GameText)->Arg(0)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// Both files changed, as a new deal saves them: one commit (both staged and flushed, the
// journal flushed and renamed, the installs, two folder syncs).
void BM_SaveBothFiles(benchmark::State& state) {
    const fs::path folder = BenchFolder();
    const SavedFiles files(folder);
    PlayerStat stat = SampleGames::Profile();
    CurrentGameState game = SampleGames::Game(42, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ++stat.Exp;  // what did not change is not written again
        ++game.Step;
        if (!files.SaveAll(&stat, &game)) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(files.GamePath()) + fs::file_size(files.PlayerPath()));
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveBothFiles)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// Reading a full game back at start, with every desk checked.
void BM_ParseGame(benchmark::State& state) {
    const std::string text = SavedFiles::CurrentGameStateText(SampleGames::Game(42, static_cast<int>(state.range(0))));
    for (auto _ : state) {
        CurrentGameState game;
        if (!SavedFiles::ParseCurrentGameState(text, game).ok) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(game);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseGame)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
