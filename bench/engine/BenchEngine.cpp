// A busy frame of the game: stepping a table of 52 card sprites with 100 tweens running, and
// drawing a full 1080 x 1920 frame in software (the headless and CI renderer), measured apart.
#include "engine/core/Application.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The card pointers are borrowed: nothing here deletes them, so a Table should be used only while
// the Application it was built for is alive.
struct Table {
    std::vector<eng::GameObject*> cards;
};

// Felt, then seven fanned piles and a few loose cards: 52 card sprites cut from one sheet.
Table BuildTable(eng::Application& app) {
    app.GetScreen().SetSize(1080, 1920);
    Table table;
    auto* root = eng::GameObject::Create("Canvas");
    root->Transform()->SetSizeDelta({1080, 1920});
    // Half of the 1080 x 1920 size set above, the middle of the screen in those units.
    root->Transform()->SetAnchoredPosition({540, 960});
    auto felt = eng::Texture::Solid(8, 8, eng::Color::FromHex(0x1F7A45), "felt");
    auto* background = eng::GameObject::Create("Background", root);
    background->Transform()->StretchToParent();
    background->AddComponent<eng::SpriteRenderer>()->SetSprite(eng::Sprite::FromTexture(felt, "felt"));
    // One texture of 13 columns by 4 rows, 3640 x 1568 pixels, shared by all the card sprites, so
    // the cards differ in the rectangle they cut and not in the texture.
    auto sheet = eng::Texture::Solid(280 * 13, 392 * 4, eng::Color::FromHex(0xFAFAF5), "cards");
    for (int i = 0; i < 52; ++i) {
        auto* card = eng::GameObject::Create("Card" + std::to_string(i), root);
        card->Transform()->SetAnchors({0, 1}, {0, 1});
        card->Transform()->SetSizeDelta({140, 196});
        // Cards go round the seven piles in turn, each round 60 units lower. 49 cards fill seven
        // rounds and the last three start an eighth: card 51 gets pile 2 and depth 7, so it sits
        // at x 390, y -920.
        const int pile = i % 7;
        const int depth = i / 7;
        card->Transform()->SetAnchoredPosition({90.0f + pile * 150.0f, -500.0f - depth * 60.0f});
        // Column i % 13 and row i / 13 pick the cell. Card 51 takes column 12, row 3, a rectangle
        // from (3360, 1176) that ends exactly at the sheet's corner.
        auto sprite = std::make_shared<eng::Sprite>(std::to_string(i), sheet,
                                                    eng::PixelRect{(i % 13) * 280, (i / 13) * 392, 280, 392}, 2.0f);
        card->AddComponent<eng::SpriteRenderer>()->SetSprite(sprite);
        table.cards.push_back(card);
    }
    return table;
}

void StartTweens(Table& table) {
    // 100 tweens: every card moves (yoyo), 48 also turn over (yoyo), all endless.
    int count = 0;
    for (eng::GameObject* card : table.cards) {
        const eng::Vector2 p = card->Transform()->AnchoredPosition();
        // The target is an offset from where the card stands now, so the cards must be laid out
        // before this runs.
        eng::Tweens::MoveAnchored(card->Transform(), p + eng::Vector2{30, -40}, 0.7f)
            ->SetLoops(-1, eng::LoopType::Yoyo);
        ++count;
    }
    // Carries on from the 52 moves already counted, so i runs from 0 to 47 and the last four cards
    // only move. The modulo needs a table with at least one card.
    for (std::size_t i = 0; count < 100; ++i, ++count)
        eng::Tweens::TurnY(table.cards[i % table.cards.size()]->Transform(), 180.0f, 0.5f)->SetLoops(-1, eng::LoopType::Yoyo);
}

void BM_BusyFrameStep(benchmark::State& state) {
    eng::Application app;
    Table table = BuildTable(app);
    StartTweens(table);
    // One step outside the timed loop keeps the first frame's one-off work out of the figures.
    app.Step();
    for (auto _ : state) app.Step(eng::Application::kFixedStep);
    // Read after the loop: since the tweens are endless, the count shows whether the load was
    // still there when timing ended.
    state.counters["tweens"] = double(eng::TweenManager::Default().RunningCount(true));
}
BENCHMARK(BM_BusyFrameStep);

void BM_SoftwareRender1080x1920(benchmark::State& state) {
    eng::Application app;
    Table table = BuildTable(app);
    StartTweens(table);
    for (int i = 0; i < 10; ++i) app.Step(); // cards mid-move and mid-turn
    auto renderer = eng::SdlRenderer::CreateOffscreen(1080, 1920);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Nothing steps the app in here, so every iteration draws the same frozen frame and the time
    // is the drawing's alone.
    for (auto _ : state) eng::SceneRenderer::Render(app, *renderer);
    state.counters["quads"] = renderer->DrawCount();
}
BENCHMARK(BM_SoftwareRender1080x1920)->Unit(benchmark::kMillisecond);

} // namespace
