// The queue's order and limits, and the theme loader: quick switching, reuse and the boot fallback.
#include "AssetsTestSupport.h"

#include "assets/LoadAssetBundles.h"
#include "assets/R2_AssetUpdater.h"
#include "presentation/ThemesManager.h"
#include "util/MrkPrefabPool.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"

namespace assets_test {
namespace {

using Text = R2_AssetT<std::string>;

// Requests made here only wait in the queue until Tick, so a test can set limits and priorities
// first and then look at the lists frame by frame.
class Queue : public LoaderWorld {
protected:
    std::shared_ptr<Text> Submit(const std::string& id, int priority = 0) {
        // The priority is set after Load has returned the request, which still counts because
        // nothing is picked from the queue before the next Tick.
        auto request = Resources2::Api()->Load<std::string>(id, R2_AssetLocation::Resources, R2_AssetType::Text);
        request->Set_Priority(priority);
        return request;
    }
    std::vector<std::string> Loading() const {
        std::vector<std::string> ids;
        for (const auto& u : Resources2::Api()->loadingList) ids.push_back(u->asset->assetId);
        return ids;
    }
};

TEST_F(Queue, TheRunningLimitStartsAtMostThatManyEachFrame) {
    // A limit of zero or less falls back to 10: with maxLoaders 0 and 14 submitted, 10 start and 4
    // stay queued. The last case submits fewer than the limit, so all of them start.
    struct Case {
        int maxLoaders;
        int submitted;
        std::size_t started;
    } cases[] = {{5, 7, 5}, {0, 14, 10}, {-3, 12, 10}, {1, 3, 1}, {5, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("maxLoaders " + std::to_string(c.maxLoaders));
        // A fresh application for each case keeps requests left over from the previous one out of
        // the counts. The limit is set after Configure and before the first Tick.
        app = std::make_unique<eng::Application>();
        Configure(server->BaseUrl());
        Resources2::Api()->config.maxLoaders = c.maxLoaders;
        for (int i = 0; i < c.submitted; ++i) Submit("nothing/" + std::to_string(i));
        Resources2::Api()->Tick();
        EXPECT_EQ(Resources2::Api()->loadingList.size(), c.started);
        EXPECT_EQ(Resources2::Api()->queue.size(), static_cast<std::size_t>(c.submitted) - c.started);
        // The next frames never exceed the limit while the first ones run.
        Resources2::Api()->Tick();
        // A request may have moved from loadingList to updateList by the second Tick, so the limit
        // is checked against both together.
        EXPECT_LE(Resources2::Api()->loadingList.size() + Resources2::Api()->updateList.size(),
                  static_cast<std::size_t>(c.maxLoaders <= 0 ? 10 : c.maxLoaders));
    }
}

TEST_F(Queue, HigherPrioritiesStartFirstAndBackslashesAreSlashes) {
    // With a single loader, the one id in the loading list shows which request the queue chose.
    Resources2::Api()->config.maxLoaders = 1;
    Submit("a");
    Submit("b");
    Submit("c");
    // Submitted last, so plain submission order would have started "a" instead.
    auto urgent = Submit("d\\e", 10);
    Resources2::Api()->Tick();
    ASSERT_EQ(Loading().size(), 1u);
    EXPECT_EQ(Loading()[0], "d/e");
    EXPECT_EQ(urgent->assetId, "d/e");
}

TEST_F(Queue, ACachedBundleOvertakesAnUncachedOneOfHigherPriority) {
    auto first = Resources2::Api()->Load_AssetBundle<eng::SpriteAtlas>("card/2", R2_AssetType::SpriteAtlas);
    // Waiting for the loading list to empty as well matters: with the limit lowered to 1 below, a
    // leftover entry would take the only slot.
    ASSERT_TRUE(RunUntil([&] { return first->IsDone() && Resources2::Api()->loadingList.empty(); }));
    ASSERT_TRUE(first->IsComplete()) << first->error;
    Resources2::Api()->config.maxLoaders = 1;
    auto uncached = Resources2::Api()->Load_AssetBundle<eng::SpriteAtlas>("card/3", R2_AssetType::SpriteAtlas);
    // One below the 1000 that the cached bundle reports without any Set_Priority, and submitted
    // earlier, so neither priority 999 nor arrival order can beat the cache.
    uncached->Set_Priority(999);
    auto cached = Resources2::Api()->Load_AssetBundle<eng::SpriteAtlas>("card/2", R2_AssetType::SpriteAtlas);
    EXPECT_EQ(cached->EffectivePriority(), 1000);
    Resources2::Api()->Tick();
    ASSERT_EQ(Loading().size(), 1u);
    EXPECT_EQ(Loading()[0], "card/2");
}

// Drives ThemesManager and LoadAssetBundles together, with an empty object standing in for the
// table that backgrounds are placed under.
class Themes : public LoaderWorld {
protected:
    void SetUp() override {
        LoaderWorld::SetUp();
        table = eng::GameObject::Create("TableBackground");
        ThemesManager::Instance()->BgParentGO = table;
    }
    LoadAssetBundles* Loader() { return LoadAssetBundles::Instance(); }
    // True when neither the background nor the card face coroutine is held and no request is
    // loading, queued or pending.
    bool Idle() {
        LoadAssetBundles* l = Loader();
        Resources2* api = Resources2::Api();
        return !l->_loadBgAssetCoroutine && !l->_LoadCFAssetCoroutine && api->loadingList.empty() && api->queue.empty() &&
               api->pending.empty();
    }
    eng::GameObject* table = nullptr;
};

TEST_F(Themes, SwitchingFiveTimesWithinASecondEndsOnTheLastChoiceAndLeaksNothing) {
    ThemesManager* themes = ThemesManager::Instance();
    // Only theme 2 gets to start at once. Themes 3 to 5 are each replaced by a later pick before
    // their turn comes.
    for (int theme : {2, 3, 4, 5, 6}) {
        themes->ChangeThemes(theme);
        for (int f = 0; f < 6; ++f) app->Step(1.0f / 60.0f);  // a tenth of a second apart
    }
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_EQ(themes->currentBgIndex, 6);
    ASSERT_TRUE(themes->currentCardAtlas);
    EXPECT_EQ(themes->currentCardAtlas->Name(), "card/6");
    // A single child means that earlier backgrounds were removed and not stacked under the new
    // one.
    ASSERT_EQ(table->Children().size(), 1u);
    EXPECT_EQ(table->Children().front()->Name(), "bg6(Clone)");
    // The first choice loads, everything between is skipped, the last loads.
    EXPECT_EQ(server->RequestCount("card/3.z") + server->RequestCount("card/4.z") + server->RequestCount("card/5.z"), 0);
    EXPECT_EQ(server->RequestCount("card/6.z"), 1);
    // A kind may stay in the map with a count of zero, so the values are checked and not whether
    // the map is empty.
    for (const auto& [kind, n] : Resources2::Api()->runningLoaders) EXPECT_EQ(n, 0) << kind;
    EXPECT_TRUE(Resources2::Api()->routines.empty());

    // Back to a theme loaded before: no request at all.
    const int before = server->RequestCount();
    themes->ChangeThemes(2);
    // The step inside the condition makes sure a frame runs after ChangeThemes before Idle is
    // asked, since the lists may still be empty at that point.
    ASSERT_TRUE(RunUntil([&] { app->Step(1.0f / 60.0f); return Idle(); }));
    EXPECT_EQ(themes->currentBgIndex, 2);
    EXPECT_EQ(themes->currentCardAtlas->Name(), "card/2");
    EXPECT_EQ(server->RequestCount(), before);
    EXPECT_EQ(Loader()->currentProcess, 2) << "counted up to two only";
}

// Card atlas and background succeed or fail separately: only card/5.z is broken, so the cards fall
// back to theme 0 while the background stays at 5.
TEST_F(Themes, AtBootAThemeThatCannotLoadGivesWayToTheBuiltInOne) {
    server->SetFault("card/5.z", assetserver::AssetServer::Fault::ServerError);
    ThemesManager::Instance()->ChangeThemes(5);
    ASSERT_TRUE(RunUntil([&] { return Loader()->doneLoading; }));
    EXPECT_EQ(ThemesManager::Instance()->currentCardAtlas->Name(), "card/0");
    EXPECT_EQ(ThemesManager::Instance()->currentBgIndex, 5) << "its background loaded fine";
    EXPECT_TRUE(Logged("built-in theme 0"));

    // After the boot a failed pick changes nothing.
    server->SetFault("card/7.z", assetserver::AssetServer::Fault::NotFound);
    ThemesManager::Instance()->ChangeThemes(7);
    ASSERT_TRUE(RunUntil([&] { app->Step(1.0f / 60.0f); return Idle(); }));
    EXPECT_EQ(ThemesManager::Instance()->currentCardAtlas->Name(), "card/0");
    // Only the card file was refused, so the cards keep their atlas while the background still
    // moves on to 7.
    EXPECT_EQ(ThemesManager::Instance()->currentBgIndex, 7);
}

TEST_F(Themes, WithNoServerAtAllTheBootStillFinishes) {
    server->Stop();
    app = std::make_unique<eng::Application>();
    Configure("");
    // The parent is set again because the application was replaced after SetUp had assigned it.
    ThemesManager::Instance()->BgParentGO = eng::GameObject::Create("TableBackground");
    ThemesManager::Instance()->ChangeThemes(4);
    ASSERT_TRUE(RunUntil([&] { return Loader()->doneLoading; }));
    // Unlike a single failed card file, here the background cannot be fetched either, so both
    // halves end on theme 0.
    EXPECT_EQ(ThemesManager::Instance()->currentBgIndex, 0);
    EXPECT_EQ(ThemesManager::Instance()->currentCardAtlas->Name(), "card/0");
}

TEST_F(LoaderWorld, APoolOfABundledTemplateFillsOnceTheLoaderHasIt) {
    using namespace Merolk::PrefabPool::Player;
    eng::GameObject* holder = eng::GameObject::Create("FxPool");
    auto* pool = holder->AddComponent<MrkPrefabPool>();
    app->Step(1.0f / 60.0f);
    pool->AddPool(PoolProperties("Backdrop", PoolProperties::Source::AssetBundle, "bg/bg1", "", 2, 2,
                                 PoolProperties::Behaviour::None));
    const PoolIdentifier id = *pool->GetPool("Backdrop");
    EXPECT_EQ(pool->Spawn(id), nullptr) << "not before the template is there";
    // The pool fills by itself when the bundle arrives. No second AddPool is needed.
    ASSERT_TRUE(RunUntil([&] { return pool->InstanceCount(id) == 2; }));
    eng::GameObject* copy = pool->Spawn(id);
    ASSERT_NE(copy, nullptr);
    // The child shows that the copy was made from the bundle's template and is not just an empty
    // object.
    EXPECT_NE(copy->FindChild("Portrait"), nullptr);

    // A bundle that does not exist leaves its pool unfilled, with a log line, and no request behind.
    pool->AddPool(PoolProperties("Nothing", PoolProperties::Source::AssetBundle, "bg/none", "", 2, 2,
                                 PoolProperties::Behaviour::None));
    const PoolIdentifier none = *pool->GetPool("Nothing");
    // Wait for the log line first: the instance count is also 0 while the request is still
    // running, so checking it alone would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return Logged("bg/none"); }, 3.0)) << ::testing::PrintToString(warnings);
    EXPECT_EQ(pool->InstanceCount(none), 0);
    EXPECT_TRUE(RunUntil([] { return Resources2::Api()->loadingList.empty(); }, 2.0));
}

} // namespace
} // namespace assets_test
