/*
 * Checks how a singleton component is found, created, kept and replaced, and then the helpers for
 * screen measurements and delayed actions. Instance() returns a component that already exists in
 * the world and otherwise makes one on a named object in the persistent scene. Each test builds
 * its own application, since the singletons live and die with it. The screen measurements are
 * cached outside the application, so the test that uses them resets them before and after.
 */
#include "util/GameObjectUtils.h"
#include "util/MonoSingleton.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

namespace Merolk::Solitaire::Core {
// Sits in a nested namespace so the tests can see the qualified type name written with dots in the
// object's name. GlobalManager covers a type with no namespace.
class TestManager : public MonoSingleton<TestManager> {
public:
    int awakeCount = 0;
protected:
    void Awake() override { ++awakeCount; }
};
} // namespace Merolk::Solitaire::Core

class GlobalManager : public MonoSingleton<GlobalManager> {};

namespace {

using Merolk::Solitaire::Core::TestManager;

TEST(MonoSingleton, CreatesANamedPersistentObjectOnceAndReturnsItAgain) {
    eng::Application app;
    TestManager* first = TestManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "[Singleton] Merolk.Solitaire.Core.TestManager");
    EXPECT_EQ(first->GetGameObject()->GetScene(), &app.Scenes().PersistentScene());
    // No Step has run yet, so Awake was called before Instance() returned.
    EXPECT_EQ(first->awakeCount, 1);
    EXPECT_EQ(MonoSingleton<TestManager>::Instance(), first);
    EXPECT_EQ(GlobalManager::Instance()->GetGameObject()->Name(), "[Singleton] GlobalManager");

    // It survives a single scene load.
    eng::SceneManager::Register("SingletonTestScene", [](eng::Scene& s) { s.CreateRoot("Thing"); });
    app.Scenes().LoadScene("SingletonTestScene");
    app.Step();
    EXPECT_EQ(TestManager::Instance(), first);
}

TEST(MonoSingleton, ReturnsAPlacedComponentUnchangedAndTheFirstOfTwo) {
    eng::Application app;
    eng::GameObject* a = eng::GameObject::Create("ManagersA");
    eng::GameObject* b = eng::GameObject::Create("ManagersB");
    TestManager* placed = a->AddComponent<TestManager>();
    b->AddComponent<TestManager>();
    eng::Scene* scene = a->GetScene();
    // Repeated calls must keep giving the first component, and the checks below show that its
    // object was neither renamed nor moved.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TestManager::Instance(), placed);
    EXPECT_EQ(a->Name(), "ManagersA");
    EXPECT_EQ(a->GetScene(), scene); // not moved to the persistent scene
}

TEST(MonoSingleton, DestroyedInstanceIsReplacedAndANewWorldStartsAfresh) {
    eng::GameObject* other = nullptr;
    {
        eng::Application app;
        TestManager* first = TestManager::Instance();
        other = eng::GameObject::Create("Other");
        TestManager* spare = other->AddComponent<TestManager>();
        // With the first one gone, the spare on the other object should be picked up before
        // anything new is created.
        eng::Object::Destroy(first->GetGameObject());
        app.Step();
        EXPECT_EQ(TestManager::Instance(), spare); // found, not created
        eng::Object::Destroy(other);
        app.Step();
        TestManager* created = TestManager::Instance();
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->GetGameObject()->Name(), "[Singleton] Merolk.Solitaire.Core.TestManager");
    }
    // The previous application is gone with its objects: a new world gets a new instance.
    eng::Application app2;
    // The first application was closed by the end of its block, so no pointer from that world may
    // be returned here.
    TestManager* fresh = TestManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetGameObject()->GetScene(), &app2.Scenes().PersistentScene());
}

// Asks for a singleton while the world is torn down, as listeners detaching in OnDestroy do.
struct LateAsker : eng::Component {
    // Points at a flag owned by the test. It is written during teardown, so the flag must outlive
    // the application.
    bool* asked = nullptr;
    void OnDestroy() override { *asked = GlobalManager::Instance() != nullptr; }
};

TEST(MonoSingleton, AskingDuringTeardownIsSafe) {
    bool asked = false;
    {
        eng::Application app;
        eng::GameObject::Create("Asker")->AddComponent<LateAsker>()->asked = &asked;
        app.Step();
    } // GlobalManager never existed in this world: it is made and destroyed with the rest
    EXPECT_TRUE(asked);
}

TEST(GameObjectUtils, AspectAndScreenSizeAreShortOverLongAndStayAfterARotation) {
    eng::Application app;
    // Values cached by an earlier test would otherwise be returned instead of this screen's.
    GameObjectUtils::ResetForTests();
    app.GetScreen().SetSize(1080, 1920);
    // 1080 / 1920 = 0.5625, the short side over the long one.
    EXPECT_FLOAT_EQ(GameObjectUtils::CameraAspect(), 0.5625f);
    EXPECT_EQ(GameObjectUtils::ScreenSize(), std::make_pair(1080.0f, 1920.0f));
    app.GetScreen().SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(GameObjectUtils::CameraAspect(), 0.5625f); // cached
    GameObjectUtils::ResetCameraAspect();
    EXPECT_FLOAT_EQ(GameObjectUtils::CameraAspect(), 0.5625f); // remeasured, landscape
    EXPECT_EQ(GameObjectUtils::ScreenSize(), std::make_pair(1080.0f, 1920.0f));
    // A landscape tablet measured first is still reported short side first.
    GameObjectUtils::ResetForTests();
    app.GetScreen().SetSize(2048, 1536);
    EXPECT_EQ(GameObjectUtils::ScreenSize(), std::make_pair(1536.0f, 2048.0f));
    // 1536 / 2048 = 0.75, although the screen is wider than it is high.
    EXPECT_FLOAT_EQ(GameObjectUtils::CameraAspect(), 0.75f);
    GameObjectUtils::ResetForTests();
}

// An empty component that exists only to start routines on.
struct RoutineHost : eng::Component {};

TEST(GameObjectUtils, DelayedActionWaitsThenRunsAndNoActionIsHarmless) {
    eng::Application app;
    auto* host = eng::GameObject::Create("Host")->AddComponent<RoutineHost>();
    int calls = 0;
    host->StartRoutine(GameObjectUtils::_DoActionDelayTime(0.5f, [&] { ++calls; }));
    // With no action the routine still waits its full time and then ends, which the two IsRunning
    // checks show.
    eng::RoutineHandle empty = host->StartRoutine(GameObjectUtils::_DoActionDelayTime(0.5f, nullptr));
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 25; ++i) app.Step(); // 0.42 s
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(empty.IsRunning());
    // 35 frames in all, or 0.58 s, which is past the 0.5 s delay.
    for (int i = 0; i < 10; ++i) app.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(empty.IsRunning());
}

} // namespace
