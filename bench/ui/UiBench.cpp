// The interface's per-frame costs: hit testing a table-sized scene, a whole tap through the
// router, and a pool spawn/despawn cycle (what every card animation does).
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "util/MrkPrefabPool.h"

#include <benchmark/benchmark.h>

namespace {

// 52 cards with hit areas on a table root, and a HUD canvas of 40 buttons with labels above it.
void BuildTable() {
    eng::GameObject* table = eng::GameObject::Create("Table");
    for (int i = 0; i < 52; ++i) {
        eng::GameObject* card = eng::GameObject::Create("Card", table);
        card->Transform()->SetSizeDelta({140, 196});
        // Seven columns 150 apart and rows 40 apart: card 8 is in column 1, row 1, at (250, 1460).
        // Cards are 196 tall, so the rows overlap and a point can lie on several cards.
        card->Transform()->SetAnchoredPosition({100.0f + (i % 7) * 150.0f, 1500.0f - (i / 7) * 40.0f});
        card->AddComponent<eng::HitArea>();
    }
    eng::GameObject* hud = eng::GameObject::Create("Hud");
    // Gives the HUD a higher sorting order than the table, which is left at its default.
    hud->SetSortingOrder(10);
    hud->AddComponent<eng::Canvas>();
    for (int i = 0; i < 40; ++i) {
        eng::GameObject* b = eng::GameObject::Create("Button", hud);
        b->Transform()->SetAnchors({0, 0}, {0, 0});
        b->Transform()->SetSizeDelta({100, 100});
        // Ten buttons to a row, 105 apart and 100 wide, so neighbours leave a gap of 5. Button 11
        // is centred on (165, 165), the point the tap benchmark uses.
        b->Transform()->SetAnchoredPosition({60.0f + (i % 10) * 105.0f, 60.0f + (i / 10) * 105.0f});
        b->AddComponent<eng::Image>();
        b->AddComponent<eng::Button>();
        eng::GameObject* label = eng::GameObject::Create("Label", b);
        label->AddComponent<eng::Text>();
    }
}

void BM_RaycastTableAndHud(benchmark::State& state) {
    eng::Application app;
    BuildTable();
    // One frame runs before timing, so the objects' first-frame work is not counted in the
    // raycast.
    app.Step();
    eng::PointerRouter& router = eng::PointerRouter::Of(app);
    for (auto _ : state) benchmark::DoNotOptimize(router.Raycast({400, 1400}));
}
BENCHMARK(BM_RaycastTableAndHud);

void BM_TapFrame(benchmark::State& state) {
    eng::Application app;
    BuildTable();
    app.Step();
    for (auto _ : state) {
        eng::InputEvent e;
        // These are the coordinates of button 11. If the grid in BuildTable changes, this point
        // has to move with it.
        e.position = {165, 165};
        e.type = eng::InputEventType::PointerDown;
        app.GetInput().Push(e);
        e.type = eng::InputEventType::PointerUp;
        // Press and release are both queued before the step, so a single frame handles the whole
        // tap.
        app.GetInput().Push(e);
        app.Step();
    }
}
BENCHMARK(BM_TapFrame);

void BM_PoolSpawnDespawn(benchmark::State& state) {
    eng::Application app;
    // The builder adds nothing to the object, so the figure shows the pool's own cost and not that
    // of constructing a card. The name must match the one in the pool entry below.
    eng::Templates::Register("Bench/CardPrefab", [](eng::GameObject&) {});
    using namespace Merolk::PrefabPool::Player;
    auto* pool = eng::GameObject::Create("GamePlay")->AddComponent<MrkPrefabPool>();
    pool->m_poolProperties.push_back({"CardPrefab", PoolProperties::Source::Prefab, "", "Bench/CardPrefab", 24, 24,
                                      PoolProperties::Behaviour::ExpandIfFull});
    // The pool's entry is in place before this first frame, and spawning starts only after it.
    app.Step();
    eng::GameObject* table = eng::GameObject::Create("Table");
    for (auto _ : state) {
        // The table controller looks the pool up by name at every spawn.
        eng::GameObject* copy = pool->Spawn(pool->GetPool("CardPrefab"));
        // Moving the copy under the table is timed too, as part of the cycle.
        copy->SetParent(table, true);
        // Returned in the same pass, so at most one copy is out at a time and the pool has no
        // reason to expand.
        pool->Despawn(copy);
    }
}
BENCHMARK(BM_PoolSpawnDespawn);

} // namespace

// Defines the program's main, which runs the benchmarks registered by the files linked with it. A
// program can hold only one, so another benchmark file linked here must not repeat it.
BENCHMARK_MAIN();
