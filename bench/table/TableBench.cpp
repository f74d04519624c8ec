// The table's per-move costs: laying a whole desk on the table (every animated move, undo and
// stock press re-lays it) and recomputing the pile spacings.
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"
#include "presentation/PresentationScene.h"
#include "rules/GamePlayTool.h"
#include "rules/GameRules.h"
#include "session/GameStates.h"
#include "table/GameManager.h"
#include "table/TableScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <numeric>

namespace {

// Boots the table scene without drawing and holds a desk to lay on it. Each benchmark constructs
// its own, outside the timed loop.
struct Table {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bench-table-data";
    std::unique_ptr<eng::TestHost> host;
    // Not owned: it belongs to the scene, so it must not be used once the host is gone.
    GameManager* gm = nullptr;
    DeskData desk;

    Table() {
        std::filesystem::create_directories(data);
        // The data folder is set before the host exists, so that the session booting inside it
        // already finds this folder.
        eng::Folders::SetData(data);
        eng::Log::SetMinimumLevel(eng::LogLevel::Error);
        host = std::make_unique<eng::TestHost>(eng::TestHost::Options{1080, 1920, false});
        eng::SceneManager::Register("TableBench", [](eng::Scene& scene) {
            BuildPresentation(scene);
            BuildTable(scene);
        });
        host->App().Scenes().LoadScene("TableBench");
        host->WaitUntil([] { return GameStates::Instance()->DoneInit; }, 600);
        // Another 120 frames pass after the session reports ready, which keeps start-up work out
        // of the measurements.
        host->Step(120);
        gm = GameManager::Instance();
        // A game in progress: the ordered deal after a few stock presses.
        std::vector<std::int32_t> code(52);
        std::iota(code.begin(), code.end(), 0);
        desk = GamePlayTool::MakeDeskData(code);
        int reroll = 0, score = 0, step = 0;
        // Ten draw-one presses and no moves. The counters are required by the call and their
        // values are dropped.
        for (int k = 0; k < 10; ++k) GameRules::StockButtonClick(desk, true, false, true, reroll, score, step);
    }
    ~Table() {
        // The host is destroyed first, while its folder is still set and present. Left to the
        // member destructors, it would go only after the folder was removed.
        host.reset();
        eng::Folders::Reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

void BM_LayDesk(benchmark::State& state) {
    Table t;
    for (auto _ : state) t.gm->LoadLvFormDeskData(t.desk, false, false);
}
BENCHMARK(BM_LayDesk);

void BM_UpdateCardLayout(benchmark::State& state) {
    Table t;
    // Laid once before timing, so that the loop recomputes spacings for a full desk and does not
    // pay for laying it.
    t.gm->LoadLvFormDeskData(t.desk, false, false);
    for (auto _ : state) t.gm->UpdateCardLayout(false);
}
BENCHMARK(BM_UpdateCardLayout);

} // namespace
