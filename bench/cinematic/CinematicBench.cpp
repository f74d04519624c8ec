// The win show's frames with the whole game around it (table, HUD, dialogs), one benchmark per
// cinematic: the frame's Step alone, and Step plus a software render to an off-screen 1080 x 1920
// target, measured in a window of the show where the most cards move (all 52 for rotate and the
// suit shapes, about 30 for classic, 18 for line). And the curve's arc-length lookup.
#include "engine/core/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/spline/Spline.h"
#include "presentation/CinematicTool.h"
#include "rules/GameRules.h"
#include "session/GameStates.h"
#include "session/MainScene.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <numeric>

namespace {

// Frames from Play to the window measured, and its length.
struct Window {
    int from;
    int length;
};
constexpr Window kWindows[7] = {{150, 120}, {60, 120}, {200, 120}, {60, 120}, {60, 120}, {60, 120}, {60, 120}};

struct ShowTable {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bench-cinematic-data";
    std::unique_ptr<eng::Application> app;
    int index = 0;
    int frame = 0;

    explicit ShowTable(int show) : index(show) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        eng::Folders::SetData(data);
        eng::Folders::SetResources(std::filesystem::path(SOLITAIRE_SOURCE_DIR) / "resources");
        app = std::make_unique<eng::Application>();
        app->GetScreen().SetSize(1080, 1920);
        MainScene::Register();
        app->Scenes().LoadScene(MainScene::kBootScene);
        for (int i = 0; i < 1500 && !(Existing<GameStates>() && Existing<GameStates>()->DoneInit); ++i) app->Step();
        for (int i = 0; i < 240; ++i) app->Step();
        Restart();
    }
    ~ShowTable() {
        app.reset();
        eng::Folders::Reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    // Every card home, the show started and stepped to the start of its window.
    void Restart() {
        CinematicTool* tool = Existing<CinematicTool>();
        GameManager* gm = Existing<GameManager>();
        if (!tool || !gm) return;
        tool->NotifyEndCinematic.Raise();
        DeskData desk;
        desk.Makenew();
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 0; rank < 13; ++rank)
                desk.Foundations[std::size_t(suit)]._list.emplace_back(rank * 4 + suit, cardStatus::inFoundation);
        GameRules::UpdateCurrentDeskData(desk);
        gm->LoadLvFormDeskData(desk, false, false);
        app->Step();
        tool->test = index;
        tool->ShowWinPopup = nullptr; // the show alone, no result screen over it
        tool->Play();
        for (frame = 0; frame < kWindows[index].from; ++frame) app->Step(eng::Application::kFixedStep);
    }
    void Step() {
        if (frame >= kWindows[index].from + kWindows[index].length) Restart();
        app->Step(eng::Application::kFixedStep);
        ++frame;
    }
};

void BM_CinematicFrameStep(benchmark::State& state) {
    ShowTable table(int(state.range(0)));
    for (auto _ : state) {
        if (table.frame >= kWindows[table.index].from + kWindows[table.index].length) {
            state.PauseTiming();
            table.Restart();
            state.ResumeTiming();
        }
        table.Step();
    }
    // The show that ran, and the cards still on screen at the end (a check that the frames measured are the show's).
    state.counters["show"] = Existing<CinematicTool>()->RunningIndex();
    int shown = 0;
    for (Card* c : Existing<GameManager>()->cardsList)
        if (c && c->GetGameObject()->ActiveInHierarchy() && !c->GetGameObject()->IsChildOf(Existing<GameManager>()->gameplayTranform)) ++shown;
    state.counters["cards"] = shown;
}
BENCHMARK(BM_CinematicFrameStep)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_CinematicFrameStepAndRender1080x1920(benchmark::State& state) {
    ShowTable table(int(state.range(0)));
    auto renderer = eng::SdlRenderer::CreateOffscreen(1080, 1920);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        if (table.frame >= kWindows[table.index].from + kWindows[table.index].length) {
            state.PauseTiming();
            table.Restart();
            state.ResumeTiming();
        }
        table.Step();
        eng::SceneRenderer::Render(*table.app, *renderer);
    }
    state.counters["quads"] = renderer->DrawCount();
}
BENCHMARK(BM_CinematicFrameStepAndRender1080x1920)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// A cursor placed by distance ratio on a 19-point curve (the classic ride's size).
void BM_SplinePointAtRatio(benchmark::State& state) {
    std::vector<eng::Vector2> points;
    for (int i = 0; i < 19; ++i) points.push_back({float(i * 130), float((i % 3) * 400 - i * 100)});
    const eng::Spline spline(points, false);
    eng::Random random(11);
    float sink = 0;
    for (auto _ : state) {
        const eng::Vector2 p = spline.PointAtRatio(random.Range(0.0f, 1.0f));
        sink += p.x;
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_SplinePointAtRatio);

} // namespace
