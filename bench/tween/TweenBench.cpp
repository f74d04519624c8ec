// The tween hot paths: advancing many running tweens in one frame, and building the short
// sequences the table starts for every card move.
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One frame of `state.range(0)` running move tweens on card transforms (endless yoyo, so the
// set stays the same from frame to frame).
void BM_UpdateRunningTweens(benchmark::State& state) {
    eng::Application app;
    app.Scenes().CreateScene("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* card = eng::GameObject::Create("Card");
        eng::Tweens::MoveLocal(card->Transform(), {float(i), 500.0f, 0.0f}, 0.5f)
            ->SetLoops(-1, eng::LoopType::Yoyo)
            ->SetEase(eng::Ease::InOutQuad);
    }
    auto& manager = eng::TweenManager::Default();
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(100)->Arg(1000);

// Creating, running to the end and forgetting a score-popup style sequence.
void BM_SequenceLifetime(benchmark::State& state) {
    eng::Application app;
    app.Scenes().CreateScene("Bench");
    auto* popup = eng::GameObject::Create("ScoreFx");
    auto* t = popup->Transform();
    auto& manager = eng::TweenManager::Default();
    for (auto _ : state) {
        auto seq = eng::Tweens::CreateSequence();
        seq->Append(eng::Tweens::Scale(t, 1.4f, 0.1f))
            ->Append(eng::Tweens::Scale(t, 1.0f, 0.2f))
            ->Append(eng::Tweens::MoveBy(t, {0.0f, 120.0f, 0.0f}, 0.3f))
            ->Join(eng::Tweens::Float(1.0f, 0.0f, 0.5f, [](float) {}));
        for (int frame = 0; frame < 50; ++frame) manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(seq->IsComplete());
    }
}
BENCHMARK(BM_SequenceLifetime);

} // namespace
