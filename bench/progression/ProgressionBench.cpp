// The progression screens' costs in the booted game: one frame of the result dialog while it
// counts up and fills the level bar, and building the daily screen's two month pages.
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"
#include "progression/WinUiData.h"
#include "session/GameStates.h"
#include "session/MainScene.h"
#include "ui/UIManager.h"
#include "ui/screens/DailyUI.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The whole game booted on a data folder of its own (removed afterwards), drawing nothing.
class GameBench {
public:
    GameBench() : m_folder(fs::temp_directory_path() / ("progression-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(m_folder);
        eng::Folders::SetData(m_folder);
        eng::Folders::SetResources(fs::path(SOLITAIRE_SOURCE_DIR) / "resources");
        eng::Log::SetMinimumLevel(eng::LogLevel::Error);
        MainScene::Register();
        eng::TestHost::Options options;
        options.render = false;
        m_host = std::make_unique<eng::TestHost>(options);
        m_host->App().Scenes().LoadScene(MainScene::kBootScene);
        m_host->WaitUntil([&] {
            auto* states = m_host->App().Scenes().FindObjectOfType<GameStates>();
            return states && states->DoneInit;
        }, 1200);
        m_host->WaitUntilSettled(1200);
    }
    ~GameBench() {
        m_host.reset();
        eng::Folders::Reset();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    eng::TestHost& Host() { return *m_host; }

private:
    fs::path m_folder;
    std::unique_ptr<eng::TestHost> m_host;
};

WinUiData Result() {
    WinUiData data;
    data.PlayTime = 125;
    data.Step = 96;
    data.Score = 2350;
    data.TotalScore = 2350;
    data.lastLevel = {5, 40, 100};
    data.nextLevel = {6, 20, 120};
    return data;
}

void BM_ResultDialogCountUpFrame(benchmark::State& state) {
    GameBench bench;
    UIManager* ui = UIManager::Instance();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 90 == 0) {
            // Shown again every 1.5 s of frames, so every measured frame is mid-count-up.
            state.PauseTiming();
            ui->ShowDialog(GameScreen::Result, Result());
            bench.Host().Step(20);
            state.ResumeTiming();
        }
        bench.Host().Step();
        ++frame;
    }
}
BENCHMARK(BM_ResultDialogCountUpFrame)->Unit(benchmark::kMicrosecond);

void BM_DailyScreenBuildsItsTwoMonths(benchmark::State& state) {
    GameBench bench;
    UIManager::Instance()->ShowDialog(GameScreen::DailyChallenge, true);
    bench.Host().WaitUntilSettled(600);
    DailyUI* daily = bench.Host().App().Scenes().FindObjectOfType<DailyUI>();
    for (auto _ : state) {
        daily->DelayStart();
        benchmark::DoNotOptimize(daily->CurrentMonthDailyGO().size());
    }
}
BENCHMARK(BM_DailyScreenBuildsItsTwoMonths)->Unit(benchmark::kMicrosecond);

} // namespace
