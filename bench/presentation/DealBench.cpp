// A full frame of the table with all 52 cards while the deal animation runs: the presentation and
// the table built as in the game, a desk dealt, and frames measured while the cards are in the air
// (departures span frames 0-25). Measured apart: the frame's Step alone, and Step plus a software
// render to an off-screen 1080 x 1920 target.
#include "assets/GameArt.h"
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "presentation/AnimationManager.h"
#include "presentation/PresentationScene.h"
#include "rules/GamePlayTool.h"
#include "session/GameStates.h"
#include "table/GameManager.h"
#include "table/TableScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int kFirstMeasuredFrame = 6;  // a dozen cards in flight
constexpr int kLastMeasuredFrame = 24;  // the last departures

// The game state saves its files as it boots: into a folder of the benchmark's own.
struct ScratchData {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "bench-presentation-data";
    ScratchData() {
        std::filesystem::create_directories(path);
        eng::Folders::SetData(path);
    }
    ~ScratchData() {
        eng::Folders::Reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct DealTable {
    ScratchData data;
    eng::Application app;
    DeskData desk;
    int frameInDeal = 0;

    DealTable() {
        app.GetScreen().SetSize(1080, 1920);
        GameArt::Setup(0);
        eng::Scene* scene = app.Scenes().CreateScene("DealBench");
        app.Scenes().SetActiveScene(scene);
        BuildPresentation(*scene);
        BuildTable(*scene);
        // The game state boots and deals its own first game; let that settle.
        for (int i = 0; i < 900 && !GameStates::Instance()->DoneInit; ++i) app.Step();
        for (int i = 0; i < 120; ++i) app.Step();
        std::vector<std::int32_t> deck(52);
        std::iota(deck.begin(), deck.end(), 0);
        desk = GamePlayTool::MakeDeskData(deck);
    }
    // A fresh deal, stepped to its first measured frame.
    void Restart() {
        AnimationManager::Instance()->NewDeal(desk);
        frameInDeal = 0;
        while (frameInDeal < kFirstMeasuredFrame) Step();
    }
    void Step() {
        app.Step(eng::Application::kFixedStep);
        ++frameInDeal;
    }
};

void BM_DealFrameStep(benchmark::State& state) {
    DealTable table;
    table.Restart();
    for (auto _ : state) {
        if (table.frameInDeal >= kLastMeasuredFrame) {
            state.PauseTiming();
            table.Restart();
            state.ResumeTiming();
        }
        table.Step();
    }
    state.counters["tweens"] = double(eng::TweenManager::Default().RunningCount(true));
}
BENCHMARK(BM_DealFrameStep)->Unit(benchmark::kMicrosecond);

void BM_DealFrameStepAndRender1080x1920(benchmark::State& state) {
    DealTable table;
    auto renderer = eng::SdlRenderer::CreateOffscreen(1080, 1920);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    table.Restart();
    for (auto _ : state) {
        if (table.frameInDeal >= kLastMeasuredFrame) {
            state.PauseTiming();
            table.Restart();
            state.ResumeTiming();
        }
        table.Step();
        eng::SceneRenderer::Render(table.app, *renderer);
    }
    state.counters["quads"] = renderer->DrawCount();
}
BENCHMARK(BM_DealFrameStepAndRender1080x1920)->Unit(benchmark::kMillisecond);

} // namespace
