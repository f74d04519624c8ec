#pragma once
// The real table in a test host: the presentation and the table built into one scene, a desk
// laid from records, and helpers to find card objects and where things stand on screen.
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHost.h"
#include "engine/tween/Tweens.h"
#include "presentation/OrientationManager.h"
#include "presentation/PresentationScene.h"
#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"
#include "rules/GameRules.h"
#include "session/GameStates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/TableScene.h"
#include "util/GameObjectUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tabletest {

inline std::filesystem::path SourceDir() { return std::filesystem::path(SOLITAIRE_SOURCE_DIR); }

// A desk from its places; every card not named lies in the stock in ID order. Pile entries are
// (ID, face up); the last face-up card of a pile is its top.
struct DeskSpec {
    std::vector<std::vector<std::pair<int, bool>>> piles = std::vector<std::vector<std::pair<int, bool>>>(7);
    std::vector<int> waste;
    std::vector<int> foundationTops = {-1, -1, -1, -1}; // per suit: highest rank there, -1 none
    std::vector<int> stock;                              // when not empty: the stock's order
};

inline DeskData MakeDesk(const DeskSpec& spec) {
    DeskData desk;
    desk.Makenew();
    std::set<int> used;
    for (std::size_t p = 0; p < 7; ++p) {
        const auto& pile = spec.piles[p];
        for (std::size_t j = 0; j < pile.size(); ++j) {
            cardStatus st = cardStatus::unshowedInPlie;
            if (pile[j].second) st = j + 1 == pile.size() ? cardStatus::topOfPile : cardStatus::showedInPlieButNotTop;
            desk.Piles[p]._list.emplace_back(pile[j].first, st);
            used.insert(pile[j].first);
        }
    }
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank <= spec.foundationTops[std::size_t(suit)]; ++rank) {
            desk.Foundations[std::size_t(suit)]._list.emplace_back(rank * 4 + suit, cardStatus::inFoundation);
            used.insert(rank * 4 + suit);
        }
    for (int id : spec.waste) {
        desk.Waste.emplace_back(id, cardStatus::inWaste);
        used.insert(id);
    }
    for (int id : spec.stock) {
        desk.Stock.emplace_back(id, cardStatus::inStock);
        used.insert(id);
    }
    for (int id = 0; id < 52; ++id)
        if (!used.count(id)) desk.Stock.emplace_back(id, cardStatus::inStock);
    GameRules::UpdateCurrentDeskData(desk);
    return desk;
}

// Seven face-up tops over every other card dealt face down round the piles, but for the cards
// `kept` out of the piles (for the stock or the waste of the spec).
inline DeskSpec TopsOverFaceDown(const std::array<int, 7>& tops, const std::vector<int>& kept = {}) {
    DeskSpec spec;
    std::vector<bool> used(52, false);
    for (int t : tops) used[std::size_t(t)] = true;
    for (int k : kept) used[std::size_t(k)] = true;
    int p = 0;
    for (int id = 0; id < 52; ++id) {
        if (used[std::size_t(id)]) continue;
        spec.piles[std::size_t(p)].push_back({id, false});
        p = (p + 1) % 7;
    }
    for (std::size_t k = 0; k < 7; ++k) spec.piles[k].push_back({tops[k], true});
    return spec;
}

// The deal of the deck code 0, 1, ..., 51: the piles are laid from it first, the rest is the stock.
inline DeskData OrderedDeal() {
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    return GamePlayTool::MakeDeskData(code);
}

class TableTest : public ::testing::Test {
protected:
    static constexpr const char* kScene = "TableTestScene";

    void StartHost(int width, int height) {
        dataDir = std::filesystem::temp_directory_path() /
                  ("table-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dataDir);
        eng::Folders::SetData(dataDir);
        eng::Folders::SetResources(SourceDir() / "resources");
        GameObjectUtils::ResetForTests();
        host = std::make_unique<eng::TestHost>(eng::TestHost::Options{width, height, true});
        eng::SceneManager::Register(kScene, [](eng::Scene& scene) {
            BuildPresentation(scene);
            BuildTable(scene);
        });
        host->App().Scenes().LoadScene(kScene);
        // The session boots in the scene too: the first deal is dealt before a test lays its own.
        ASSERT_TRUE(host->WaitUntil([] { return GameStates::Instance()->DoneInit; }, 600));
        // The screen keeps the size the test asks for: the player lets the device decide.
        GameStates::Instance()->playerStat.setting.OrientationPick = Setting::OrientationAuto;
        OrientationManager::Instance()->OnOrientationChanges();
        host->App().GetScreen().SetSize(width, height);
        // The first deal's animation has pauses without a running tween: give it time to end.
        host->Step(90);
        host->WaitUntilSettled();
        host->Step(4);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(gm->cardsList.size(), 52u);
    }
    void SetUp() override {}
    void TearDown() override {
        host.reset();
        eng::Folders::Reset();
        GameObjectUtils::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    GameStates& States() { return *GameStates::Instance(); }
    CurrentGameState& Game() { return GameStates::Instance()->currentGameState; }

    void Lay(const DeskData& desk) {
        ASSERT_TRUE(DeskCheck::IsValid(desk)) << DeskCheck::Check(desk);
        gm->LoadLvFormDeskData(desk, false, false);
        Game().deskData = desk;
        Game().deskDatahistory.clear();
        Game().Score = 0;
        Game().Step = 0;
        Game().RerollCount = 0;
        gm->UpdateStockImage();
        host->Step(2);
    }
    // Until every flight has landed (some start a frame after the touch, when no tween runs yet).
    void Settle() {
        host->Step(3);
        host->WaitUntil([this] {
            return !eng::Tweens::AnyRunning() && gm->TempCard.empty() && gm->CardMoving.empty() &&
                   std::none_of(gm->cardsList.begin(), gm->cardsList.end(), [](Card* c) { return c->isFliping; });
        });
        host->Step(15);
    }

    Card* CardObj(int id) { return gm->cardsList[std::size_t(id)]; }
    std::string CardPath(int id) const { return "Card" + std::to_string(id); }
    eng::Vector2 Pos(const eng::GameObject* go) const {
        const eng::Vector3 p = go->Transform()->Position();
        return {p.x, p.y};
    }
    eng::Vector2 Pos(int id) { return Pos(CardObj(id)->GetGameObject()); }
    // Presses card `id`, moves it to `to` (screen point) and holds it there until it has caught
    // up with the finger, then lets go: always a drop.
    // The press lands near the card's upper edge, which shows even when cards lie on it; the
    // card's centre ends at `to`.
    void DragCard(int id, eng::Vector2 to) {
        const eng::Vector2 grip{0.0f, 80.0f * Scale()};
        const eng::Vector2 from = Pos(id) + grip;
        to = to + grip;
        host->PointerDown(from);
        host->Step();
        for (int k = 1; k <= 10; ++k) {
            host->PointerMove(from + (to - from) * (float(k) / 10.0f));
            host->Step();
        }
        host->Step(20);
        host->PointerUp(to);
        host->Step();
    }
    bool TapCard(int id) { return host->TapAt(Pos(id) + eng::Vector2{0.0f, 80.0f * Scale()}); }
    // Screen pixels per table unit.
    float Scale() { return gm->DragHolder->Transform()->LossyScale().x; }

    // Screenshots go to the test's working folder, for looking at.
    void Shot(const std::string& name) {
        std::filesystem::create_directories("screenshots");
        host->SaveScreenshot(std::filesystem::path("screenshots") / (name + ".png"));
    }

    std::filesystem::path dataDir;
    std::unique_ptr<eng::TestHost> host;
    GameManager* gm = nullptr;
};

} // namespace tabletest
