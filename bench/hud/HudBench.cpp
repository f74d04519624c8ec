// The HUD's per-frame share of the booted game: a whole frame while a hint glides (the copy, the
// frame following it, the cancel check), the counters written to both layouts, and one undo from
// the press to the table being free again.
#include "engine/core/Folders.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"
#include "presentation/AnimationManager.h"
#include "rules/GameRules.h"
#include "session/GameStates.h"
#include "session/MainScene.h"
#include "table/GameManager.h"
#include "ui/GameplayUI.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

struct BootedGame {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bench-hud-data";
    std::unique_ptr<eng::TestHost> host;

    BootedGame() {
        std::filesystem::create_directories(data);
        eng::Folders::SetData(data);
        eng::Folders::SetResources(std::filesystem::path(SOLITAIRE_SOURCE_DIR) / "resources");
        MainScene::Register();
        eng::TestHost::Options options;
        options.render = false;
        host = std::make_unique<eng::TestHost>(options);
        host->App().Scenes().LoadScene(MainScene::kBootScene);
        host->WaitUntil([] { return GameStates::Instance()->DoneInit; }, 1200);
        host->WaitUntil([] { return !UIManager::Instance()->IsInputBlocked(); }, 1200);
        host->WaitUntilSettled(600);
    }
    ~BootedGame() {
        host.reset();
        eng::Folders::Reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

void BM_FrameDuringHint(benchmark::State& state) {
    BootedGame game;
    AnimationManager* am = AnimationManager::Instance();
    GameplayUI* ui = GameplayUI::Instance();
    int frames = 0;
    for (auto _ : state) {
        if (!am->isHint) {
            state.PauseTiming();
            ui->HintsClick();
            state.ResumeTiming();
        }
        game.host->Step(1);
        ++frames;
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FrameDuringHint);

void BM_CountersToBothLayouts(benchmark::State& state) {
    BootedGame game;
    GameplayUI* ui = GameplayUI::Instance();
    int t = 0;
    for (auto _ : state) {
        ui->CaculateTime(++t);
        ui->UpdateStep();
        ui->UpdateScore("1250");
    }
}
BENCHMARK(BM_CountersToBothLayouts);

// A stock click stored and taken back, animation included (frames until the blocker is off).
void BM_UndoOfAStockClick(benchmark::State& state) {
    BootedGame game;
    GameManager* gm = GameManager::Instance();
    auto& current = GameStates::Instance()->currentGameState;
    current.isPlaying = true;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gm->StockButtonClick();
        game.host->WaitUntilSettled(300);
        state.ResumeTiming();
        gm->Undo();
        while (UIManager::Instance()->IsInputBlocked()) {
            game.host->Step(1);
            ++frames;
        }
    }
    state.counters["frames/undo"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UndoOfAStockClick)->Iterations(50);

} // namespace
