/*
 * Checks MrkPrefabPool from the outside: copies are spawned, despawned, cycled, grown, culled and
 * reset, and the tests read back their state, count and position. Each test gets a fresh
 * application, holder object and pool component, and time moves only when the test calls
 * app.Step(). Most tests configure a pool through Add, which starts the component first; those
 * about initialisation fill m_poolProperties before the first step instead. Logged errors are
 * collected so that reports can be compared word for word. A last test covers the JSON form of
 * PoolProperties.
 */
#include "util/MrkPrefabPool.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Merolk::PrefabPool::Player;
using B = PoolProperties::Behaviour;

class Pool : public ::testing::Test {
protected:
    // The component is added but not yet started when a test body begins, so a test can still
    // change m_initialisationPoint and m_poolProperties before its first step.
    void SetUp() override {
        eng::Templates::Register("Fx/Touch", [](eng::GameObject& root) { root.Transform()->SetSizeDelta({10, 10}); });
        eng::Templates::Register("CardPrefab", [](eng::GameObject&) {});
        // The sink keeps only Error lines and captures this, so TearDown has to put the previous
        // sink back before the fixture is destroyed.
        previousSink = eng::Log::SetSink([this](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Error) errors.emplace_back(line);
        });
        holder = eng::GameObject::Create("GamePlay");
        pool = holder->AddComponent<MrkPrefabPool>();
    }
    void TearDown() override { eng::Log::SetSink(previousSink); }

    // Steps once if the component has not started, so the new pool is added to a running
    // component. The identifier comes from a lookup by name, not from AddPool: if an earlier pool
    // has the same name apart from case, the earlier one's identifier is returned.
    PoolIdentifier Add(PoolProperties p) {
        if (!pool->HasStarted()) app.Step();
        pool->AddPool(p);
        return *pool->GetPool(p.m_poolName);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    eng::Application app;
    eng::Log::Sink previousSink;
    std::vector<std::string> errors;
    eng::GameObject* holder = nullptr;
    MrkPrefabPool* pool = nullptr;
};

TEST_F(Pool, SpawnReusesFreeCopiesAndNamesThemAfterThePool) {
    // The fields are, in order, pool name, source, resource name, prefab, initial size, maximum
    // size and behaviour. Here two copies exist from the start and up to four are allowed.
    const PoolIdentifier id = Add({"CardPrefab", PoolProperties::Source::Prefab, "", "CardPrefab", 2, 4, B::None});
    EXPECT_EQ(pool->InstanceCount(id), 2);
    const auto& copies = pool->PoolContents()[0].m_instances;
    EXPECT_EQ(copies[0]->Name(), "CardPrefab (via 'GamePlay')");
    EXPECT_FALSE(copies[0]->ActiveSelf());
    EXPECT_EQ(copies[0]->Parent(), holder);

    eng::GameObject* a = pool->Spawn(id);
    eng::GameObject* b = pool->Spawn(id);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(pool->GetState(a), SpawnState::Spawned);
    // The taker moves it elsewhere; despawn brings it home, inactive.
    eng::GameObject* table = eng::GameObject::Create("Table");
    a->SetParent(table, true);
    EXPECT_TRUE(pool->Despawn(a));
    EXPECT_EQ(a->Parent(), holder);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool->GetState(a), SpawnState::Despawned);
    EXPECT_EQ(pool->Spawn(id), a); // lowest free position first
    // Grows up to the maximum, then refuses (no ExpandIfFull, no CycleUsed).
    EXPECT_NE(pool->Spawn(id), nullptr);
    // a and the other starting copy are both out by now, so this spawn and the one before create
    // the third and fourth copies.
    EXPECT_NE(pool->Spawn(id), nullptr);
    EXPECT_EQ(pool->InstanceCount(id), 4);
    EXPECT_EQ(pool->Spawn(id), nullptr);
    // Neither growing within the maximum nor refusing a spawn at the maximum counts as an error;
    // compare the ExpandIfFull test, where growth beyond it is logged.
    EXPECT_TRUE(errors.empty());
}

TEST_F(Pool, CycleUsedHandsOutTheOldestCopyAndRestampsIt) {
    // The touch-effect pools: maximum 3, CycleUsed.
    const PoolIdentifier id = Add({"Touch", PoolProperties::Source::Prefab, "Touch", "Fx/Touch", 3, 3, B::CycleUsed});
    eng::GameObject* first = pool->Spawn(id);
    eng::GameObject* second = pool->Spawn(id);
    eng::GameObject* third = pool->Spawn(id);
    EXPECT_EQ(pool->Spawn(id), first);
    // The answer is second, because taking first over made it the newest copy. Without a new stamp
    // at that moment, this call would return first again.
    EXPECT_EQ(pool->Spawn(id), second);
    EXPECT_EQ(pool->Spawn(id), third);
    EXPECT_EQ(pool->Spawn(id), first);
    EXPECT_EQ(pool->InstanceCount(id), 3);
}

TEST_F(Pool, RespawningByCyclingCancelsAPendingDelayedDespawn) {
    // With a single copy and CycleUsed, the next spawn has to take over the copy that is still
    // out.
    const PoolIdentifier id = Add({"Touch", PoolProperties::Source::Prefab, "", "Fx/Touch", 1, 1, B::CycleUsed});
    eng::GameObject* copy = pool->Spawn(id);
    EXPECT_TRUE(pool->Despawn(copy, 0.5f));
    app.Step();
    EXPECT_EQ(pool->Spawn(id), copy); // cycled while its despawn was pending
    // Sixty steps last longer than the 0.5 s delay, so a timer left over from before the respawn
    // would have despawned the copy by the checks below.
    for (int i = 0; i < 60; ++i) app.Step();
    EXPECT_EQ(pool->GetState(copy), SpawnState::Spawned);
    EXPECT_TRUE(copy->ActiveSelf());

    // Left alone, a delayed despawn happens after its time; a negative delay at once.
    EXPECT_TRUE(pool->Despawn(copy, 0.25f));
    // Ten steps must stay below 0.25 s and twenty must reach it, so these checks rely on a step of
    // roughly 0.0125 to 0.025 s.
    for (int i = 0; i < 10; ++i) app.Step();
    EXPECT_EQ(pool->GetState(copy), SpawnState::Spawned);
    for (int i = 0; i < 10; ++i) app.Step();
    EXPECT_EQ(pool->GetState(copy), SpawnState::Despawned);
    // The pool holds one copy, so this brings the same object back out for the negative delay
    // below.
    pool->Spawn(id);
    EXPECT_TRUE(pool->Despawn(copy, -1.0f));
    EXPECT_EQ(pool->GetState(copy), SpawnState::Despawned);
}

TEST_F(Pool, DelaysCountRealTimeOnlyForIgnoreTimeScalePools) {
    const PoolIdentifier scaled = Add({"Scaled", PoolProperties::Source::Prefab, "", "Fx/Touch", 1, 1, B::None});
    const PoolIdentifier real = Add({"Real", PoolProperties::Source::Prefab, "", "Fx/Touch", 1, 1, B::IgnoreTimeScale});
    eng::GameObject* a = pool->Spawn(scaled);
    eng::GameObject* b = pool->Spawn(real);
    app.GetTime().SetTimeScale(0.0f); // a paused game
    pool->Despawn(a, 0.2f);
    pool->Despawn(b, 0.2f);
    // Twenty steps cover the 0.2 s in real time, but add nothing to scaled time while the scale is
    // 0.
    for (int i = 0; i < 20; ++i) app.Step();
    EXPECT_EQ(pool->GetState(a), SpawnState::Spawned);
    EXPECT_EQ(pool->GetState(b), SpawnState::Despawned);
    app.GetTime().SetTimeScale(1.0f);
    // The scaled delay was held up by the pause, not dropped, and runs out once the scale is 1
    // again.
    for (int i = 0; i < 20; ++i) app.Step();
    EXPECT_EQ(pool->GetState(a), SpawnState::Despawned);
}

TEST_F(Pool, ExpandIfFullLogsOncePerGrowth) {
    const PoolIdentifier id = Add({"ScoreFx", PoolProperties::Source::Prefab, "", "Fx/Touch", 1, 1, B::ExpandIfFull});
    pool->Spawn(id);
    EXPECT_TRUE(errors.empty());
    // The only copy is out and the maximum is 1, so this spawn and the next each add a copy beyond
    // the maximum: 1 + 2 = 3 copies and two log lines.
    pool->Spawn(id);
    pool->Spawn(id);
    EXPECT_EQ(pool->InstanceCount(id), 3);
    // The message names Touch, which matches the last part of the prefab name Fx/Touch and not the
    // pool name ScoreFx.
    EXPECT_EQ(errors, (std::vector<std::string>{"PrefabPool::Spawn - Increasing a pool: Touch",
                                                "PrefabPool::Spawn - Increasing a pool: Touch"}));
}

TEST_F(Pool, GetPoolIgnoresCaseAndTheLowerIndexWins) {
    const PoolIdentifier card = Add({"CardPrefab", PoolProperties::Source::Prefab, "", "CardPrefab", 1, 1, B::None});
    // The result is dropped because Add's lookup finds the first pool here, not the one just
    // added.
    Add({"CARDPREFAB", PoolProperties::Source::Prefab, "", "CardPrefab", 1, 1, B::None});
    ASSERT_TRUE(pool->GetPool("cardprefab").has_value());
    EXPECT_EQ(pool->GetPool("cardprefab")->Index, card.Index);
    EXPECT_EQ(pool->GetPool("CARDPREFAB")->Index, 0);
    EXPECT_FALSE(pool->GetPool("ScoreFx").has_value());
    // A failed lookup can be handed straight to Spawn: an empty optional gives a null pointer.
    EXPECT_EQ(pool->Spawn(pool->GetPool("ScoreFx")), nullptr);
}

TEST_F(Pool, DespawnTwiceStaysFreeAndForeignObjectsAnswerFalse) {
    const PoolIdentifier id = Add({"CardPrefab", PoolProperties::Source::Prefab, "", "CardPrefab", 1, 2, B::None});
    auto* otherPool = eng::GameObject::Create("Cinematic")->AddComponent<MrkPrefabPool>();
    // Add serves only the fixture's own component, so this second one needs its own step to start
    // before a pool is added to it.
    app.Step();
    otherPool->AddPool({"Curve", PoolProperties::Source::Prefab, "", "Fx/Touch", 1, 1, B::None});
    eng::GameObject* foreign = otherPool->Spawn(otherPool->GetPool("Curve"));
    ASSERT_NE(foreign, nullptr);

    eng::GameObject* copy = pool->Spawn(id);
    EXPECT_TRUE(pool->Despawn(copy));
    // Despawning a free copy again still answers true, and the spawned count below must stay at 0
    // and not be lowered twice.
    EXPECT_TRUE(pool->Despawn(copy));
    EXPECT_EQ(pool->GetState(copy), SpawnState::Despawned);
    EXPECT_EQ(pool->SpawnedCount(id), 0);
    EXPECT_FALSE(pool->Despawn(foreign));
    EXPECT_FALSE(pool->Despawn(nullptr));
    EXPECT_FALSE(pool->Despawn(eng::GameObject::Create("Stranger")));
    // Each component knows only its own copies, so the same object is Unknown here and Spawned in
    // the component that made it.
    EXPECT_EQ(pool->GetState(foreign), SpawnState::Unknown);
    EXPECT_EQ(otherPool->GetState(foreign), SpawnState::Spawned);
    // With an identifier the copy must belong to that pool.
    EXPECT_FALSE(otherPool->Despawn(PoolIdentifier{0}, copy));
}

TEST_F(Pool, AutomaticCullingDestroysTheHighestFreeCopiesAndKeepsLookupsTrue) {
    PoolProperties p{"Fx", PoolProperties::Source::Prefab, "", "Fx/Touch", 5, 5, B::AutomaticCulling};
    // The cull size plays two parts: culling waits until no more than this many copies are out,
    // and then shrinks the pool towards this count.
    p.m_cullSize = 2;
    const PoolIdentifier id = Add(p);
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool->Spawn(id));
    // Free positions 1, 2 and 4 while 0 and 3 are out: culling needs at most 2 spawned.
    pool->Despawn(out[1]);
    pool->Despawn(out[2]);
    EXPECT_EQ(pool->InstanceCount(id), 5); // three still out: no culling yet
    // No cull delay is set, so the culling happens inside this call; the count is checked without
    // a step in between.
    pool->Despawn(out[4]);
    // Now 2 are out and 5 held: up to three free ones go, highest first (4, 2, 1).
    EXPECT_EQ(pool->InstanceCount(id), 2);
    app.Step();
    EXPECT_EQ(pool->PoolContents()[0].m_instances[0].Get(), out[0]);
    // out[3] began at position 3. Removing position 4 leaves it there, removing 2 brings it to 2,
    // and removing 1 brings it to 1.
    EXPECT_EQ(pool->PoolContents()[0].m_instances[1].Get(), out[3]);
    // The survivor that moved down to position 1 is still found by its lookup.
    EXPECT_EQ(pool->GetState(out[3]), SpawnState::Spawned);
    EXPECT_TRUE(pool->Despawn(out[3]));
    EXPECT_EQ(pool->GetState(out[3]), SpawnState::Despawned);
    EXPECT_TRUE(pool->Despawn(out[0]));
    // The pool is already at its cull size of 2, so these further despawns remove nothing.
    EXPECT_EQ(pool->InstanceCount(id), 2);
    EXPECT_EQ(pool->Spawn(id), out[0]);
}

TEST_F(Pool, FiveFreeCopiesCulledToTwoKeepTheLowestPositions) {
    PoolProperties p{"Fx", PoolProperties::Source::Prefab, "", "Fx/Touch", 5, 5, B::AutomaticCulling};
    p.m_cullSize = 2;
    p.m_cullDelay = 0.1f;
    const PoolIdentifier id = Add(p);
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool->Spawn(id));
    // A Ref turns false when its object is destroyed, which a plain pointer could not show.
    const eng::Ref<eng::GameObject> highest = out[4];
    // The third despawn leaves two copies out, which is enough for culling, but the 0.1 s delay
    // keeps all five until the steps below.
    for (eng::GameObject* go : out) pool->Despawn(go);
    EXPECT_EQ(pool->InstanceCount(id), 5);
    for (int i = 0; i < 10; ++i) app.Step();
    // Five copies minus the cull size of 2 means three go, at positions 4, 3 and 2. The assertion
    // stops the test before positions 0 and 1 are read from a list that is too short.
    ASSERT_EQ(pool->InstanceCount(id), 2);
    EXPECT_EQ(pool->PoolContents()[0].m_instances[0].Get(), out[0]);
    EXPECT_EQ(pool->PoolContents()[0].m_instances[1].Get(), out[1]);
    EXPECT_FALSE(highest); // destroyed
    EXPECT_FALSE(pool->PoolContents()[0].HasState(PoolContent::PoolState::Culling));
}

TEST_F(Pool, DelayedCullingWaitsAndAPendingDespawnFollowsItsCopy) {
    PoolProperties p{"Fx", PoolProperties::Source::Prefab, "", "Fx/Touch", 4, 4, B::AutomaticCulling};
    p.m_cullSize = 1;
    p.m_cullDelay = 0.2f;
    const PoolIdentifier id = Add(p);
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < 4; ++i) out.push_back(pool->Spawn(id));
    pool->Despawn(out[0]);
    pool->Despawn(out[1]);
    pool->Despawn(out[2]);       // one out: culling timer starts
    pool->Despawn(out[3], 1.0f); // pending: follows the copy when it moves down
    EXPECT_EQ(pool->InstanceCount(id), 4);
    // Fifteen steps pass the 0.2 s cull delay but not the 1 s despawn delay, so out[3] must still
    // be out after the culling.
    for (int i = 0; i < 15; ++i) app.Step();
    // After the delay the three free copies (positions 2, 1, 0) go; the one still out moves to 0.
    EXPECT_EQ(pool->InstanceCount(id), 1);
    EXPECT_EQ(pool->PoolContents()[0].m_instances[0].Get(), out[3]);
    EXPECT_EQ(pool->GetState(out[3]), SpawnState::Spawned);
    // Together with the fifteen steps above this passes 1 s. The despawn was requested when the
    // copy stood at position 3 and must still reach it at position 0.
    for (int i = 0; i < 60; ++i) app.Step();
    EXPECT_EQ(pool->GetState(out[3]), SpawnState::Despawned);
}

TEST_F(Pool, OnDemandPoolsStayEmptyUntilInitialised) {
    // Set before the first step, because the start of the component is when pools would otherwise
    // be filled.
    pool->m_initialisationPoint = InitialisationPoint::OnDemand;
    pool->m_poolProperties.push_back({"CardPrefab", PoolProperties::Source::Prefab, "", "CardPrefab", 2, 2, B::None});
    app.Step();
    // An unfilled pool can already be found by name; only its copies are absent.
    const PoolIdentifier id = *pool->GetPool("CardPrefab");
    EXPECT_EQ(pool->Spawn(id), nullptr);
    EXPECT_FALSE(pool->AreAllPrefabPoolsPrepared());
    pool->InitialisePool(id);
    EXPECT_NE(pool->Spawn(id), nullptr);

    // OnFirstUse fills at the first readiness question.
    auto* lazy = eng::GameObject::Create("Lazy")->AddComponent<MrkPrefabPool>();
    lazy->m_initialisationPoint = InitialisationPoint::OnFirstUse;
    lazy->m_poolProperties.push_back({"Fx", PoolProperties::Source::Resource, "Fx/Touch", "", 1, 1, B::None});
    app.Step();
    // Asking for the count does not fill the pool, while the spawn on the next line does.
    EXPECT_EQ(lazy->InstanceCount(PoolIdentifier{0}), 0);
    EXPECT_NE(lazy->Spawn(PoolIdentifier{0}), nullptr);
}

TEST_F(Pool, SceneLoadedPoolsFillAtStartAndBadConfigurationsAreReported) {
    // A maximum of 0 is reported at start, yet the three initial copies are still made.
    pool->m_poolProperties.push_back({"CardPrefab", PoolProperties::Source::Prefab, "", "CardPrefab", 3, 0, B::None});
    pool->m_poolProperties.push_back({"Missing", PoolProperties::Source::Prefab, "", "", 3, 3, B::None});
    pool->m_poolProperties.push_back({"Bundle", PoolProperties::Source::AssetBundle, "bundle/fx", "", 3, 3, B::None});
    app.Step();
    EXPECT_EQ(pool->InstanceCount(PoolIdentifier{0}), 3);
    EXPECT_EQ(pool->InstanceCount(PoolIdentifier{1}), 0); // no template: silently unfilled
    EXPECT_EQ(pool->Spawn(PoolIdentifier{1}), nullptr);
    app.Step();
    EXPECT_EQ(pool->Spawn(PoolIdentifier{2}), nullptr); // no such bundle: it stays unfilled
    // One message per kind of problem, each with a count. The bundle pool has a resource name and
    // appears in neither.
    EXPECT_EQ(errors, (std::vector<std::string>{"There are 1 prefab pools with a maximum size of 0 on GamePlay",
                                                "There are 1 prefab pools with no assigned source on GamePlay"}));
    EXPECT_EQ(pool->Spawn(PoolIdentifier{7}), nullptr); // unknown pool
}

TEST_F(Pool, ResetWaitsForAllCopiesAndDespawnPoolReturnsThem) {
    const PoolIdentifier id = Add({"Fx", PoolProperties::Source::Resource, "Fx/Touch", "", 2, 2, B::None});
    eng::GameObject* a = pool->Spawn(id);
    pool->Spawn(id);
    pool->ResetPool(id);
    EXPECT_EQ(pool->InstanceCount(id), 2); // copies still out: nothing happens
    // Brings back both copies in one call, which meets the condition that made the first ResetPool
    // do nothing.
    pool->DespawnPool(id);
    EXPECT_EQ(pool->SpawnedCount(id), 0);
    pool->ResetPool(id);
    EXPECT_EQ(pool->InstanceCount(id), 0);
    EXPECT_EQ(pool->GetState(a), SpawnState::Unknown);
    // The reset leaves the prefab name empty, so the refill below depends on the resource name
    // Fx/Touch.
    EXPECT_TRUE(pool->m_poolProperties[0].m_prefab.empty());
    app.Step();
    // Filled again from the resource.
    pool->InitialisePool(id);
    EXPECT_EQ(pool->InstanceCount(id), 2);
}

TEST_F(Pool, ExternalOwnershipAndActiveForOneFrame) {
    PoolProperties p{"Fx", PoolProperties::Source::Prefab, "", "Fx/Touch", 2, 2,
                     B::ExternalOwnership | B::ActiveForOneFrame};
    const PoolIdentifier id = Add(p);
    const auto& copies = pool->PoolContents()[0].m_instances;
    // With ActiveForOneFrame new copies start active although nobody has spawned them, and one
    // step later they are switched off.
    EXPECT_TRUE(copies[0]->ActiveSelf());
    EXPECT_TRUE(copies[1]->ActiveSelf());
    app.Step();
    EXPECT_FALSE(copies[0]->ActiveSelf());
    eng::GameObject* copy = pool->Spawn(id);
    eng::GameObject* table = eng::GameObject::Create("Table");
    copy->SetParent(table, false);
    // With ExternalOwnership only the active state changes. Without it, as in the first test, the
    // copy goes back under the holder.
    pool->Despawn(copy);
    EXPECT_EQ(copy->Parent(), table); // stays where its taker put it
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(Pool, ACopyDestroyedByItsTakerIsReplaced) {
    const PoolIdentifier id = Add({"Fx", PoolProperties::Source::Prefab, "", "Fx/Touch", 1, 1, B::CycleUsed});
    eng::GameObject* copy = pool->Spawn(id);
    eng::Object::Destroy(copy);
    // Gives the destruction a frame to take effect before the pool is asked again.
    app.Step();
    eng::GameObject* again = pool->Spawn(id);
    // With a maximum of 1, a spawn can succeed only if the destroyed copy no longer fills the
    // pool. Comparing again with copy would prove nothing, since a new object may reuse the old
    // address.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pool->GetState(again), SpawnState::Spawned);
    EXPECT_TRUE(pool->Despawn(again));
}

} // namespace

namespace {

// Guards the saved form of a pool's settings, in which enums are stored as numbers and the fields
// keep a fixed order.
TEST(PoolPropertiesJson, WritesFieldsInDeclaredOrderAndReadsLeniently) {
    using namespace Merolk::PrefabPool::Player;
    PoolProperties p{"Touch", PoolProperties::Source::Prefab, "Touch", "Fx/Touch", 3, 3, PoolProperties::Behaviour::CycleUsed};
    // 0.5 is exact in binary, so the float prints as 0.5; a value such as 0.1f could print with
    // extra digits and break the text comparison.
    p.m_cullDelay = 0.5f;
    // ordered_json keeps fields in the order they were written, which the comparison with a whole
    // string needs.
    const eng::ordered_json j = p;
    EXPECT_EQ(j.dump(),
              R"({"m_poolName":"Touch","m_poolSource":0,"m_resourceName":"Touch","m_prefab":"Fx/Touch","m_initialSize":3,)"
              R"("m_maximumSize":3,"m_behaviour":1,"m_cullSize":0,"m_cullDelay":0.5,"m_keepObjectsEnabled":false})");
    PoolProperties back = j.get<PoolProperties>();
    EXPECT_EQ(back.m_prefab, "Fx/Touch");
    EXPECT_TRUE(back.Has(PoolProperties::Behaviour::CycleUsed));
    // Missing, mistyped and out-of-range values keep what was there.
    PoolProperties q = p;
    // from_json is called directly so that it updates the filled object q; get would begin with a
    // default one and could not show that old values survive.
    from_json(*eng::Json::Parse(R"({"m_initialSize":"many","m_poolSource":9,"m_maximumSize":5,"extra":1})"), q);
    EXPECT_EQ(q.m_initialSize, 3);
    EXPECT_EQ(q.m_poolSource, PoolProperties::Source::Prefab);
    // The valid field is still read although others in the same object were rejected.
    EXPECT_EQ(q.m_maximumSize, 5);
    EXPECT_EQ(q.m_poolName, "Touch");
}

} // namespace
