/*
 * Checks the life of objects in a scene: hook order, activation, deferred destruction, lookup,
 * scene loading, templates and rect layout. Each test builds an application first, since created
 * objects land in it without being handed it, and then steps frames by hand. Small components
 * defined here log or count their hook calls, so a test can compare what ran and when. Destroying
 * only marks an object, and the end of the frame removes it, so checks for removal come after a
 * step.
 */
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every hook call as "name:hook".
struct Recorder : eng::Component {
    explicit Recorder(std::vector<std::string>* log, std::string name = "r") : m_log(log), m_name(std::move(name)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool p) override { Add(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Add("Quit"); }
    void Add(const char* hook) { m_log->push_back(m_name + ":" + hook); }
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(SceneTest, HooksRunInOrderAndStartComesBeforeTheFirstUpdate) {
    std::vector<std::string> log; // outlives the application, whose shutdown still logs
    eng::Application app;
    auto* go = eng::GameObject::Create("A");
    go->AddComponent<Recorder>(&log);
    // On an active object both hooks run inside AddComponent, before any frame. Start is held back
    // until the next step.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
    log.clear();
    app.SetPaused(true);
    app.SetPaused(false);
    go->SetActive(false);
    app.Step(); // inactive: no updates
    go->SetActive(true);
    // SetActive calls its hooks at once, without waiting for a frame, and coming back brings
    // OnEnable but no second Awake.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Pause", "r:Resume", "r:OnDisable", "r:OnEnable"}));
    log.clear();
    // Shutting down by hand lets the test read the final hooks, which would otherwise run only
    // when the application is destroyed.
    app.Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"r:Quit", "r:OnDisable", "r:OnDestroy"}));
}

TEST(SceneTest, ComponentAddedToAnInactiveObjectWakesOnActivation) {
    std::vector<std::string> log; // outlives the application, whose shutdown still logs
    eng::Application app;
    auto* parent = eng::GameObject::Create("P");
    auto* child = eng::GameObject::Create("C", parent);
    parent->SetActive(false);
    // The child's own flag stays true, but its inactive parent holds back even Awake. Once the
    // parent is activated, the full sequence runs as for a new component.
    child->AddComponent<Recorder>(&log);
    app.Step();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

struct SelfDestroyer : eng::Component {
    explicit SelfDestroyer(int* updates) : m_updates(updates) {}
    void Update() override {
        ++*m_updates;
        // The object stays valid for the rest of this call, because it is only marked here.
        eng::Object::Destroy(GetGameObject());
    }
    int* m_updates;
};

TEST(SceneTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> log; // outlives the application, whose shutdown still logs
    eng::Application app;
    auto* go = eng::GameObject::Create("Doomed");
    auto* child = eng::GameObject::Create("Child", go);
    child->AddComponent<Recorder>(&log, "child");
    int updates = 0;
    go->AddComponent<SelfDestroyer>(&updates);
    eng::Ref<eng::GameObject> ref(go);
    // The references turn null once their targets are gone, whereas the raw pointers go and child
    // must not be used after the step.
    eng::Ref<eng::Component> childRef(child->GetComponent<Recorder>());
    int notified = 0;
    app.Scenes().AddDestroyListener([&](eng::Object&) { ++notified; });

    eng::Object::Destroy(go);
    // Still there (and findable by reference) until the frame ends.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go->IsDestroying());
    // A reference to a marked object still resolves but is no longer usable, so code that must
    // leave dying objects alone has to ask IsUsable.
    EXPECT_FALSE(ref.IsUsable());
    EXPECT_EQ(updates, 0);
    app.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(updates, 0); // marked before the frame: no more updates
    EXPECT_EQ(log.back(), "child:OnDestroy");
    EXPECT_EQ(notified, 6); // two objects, their transforms and their two components
}

TEST(SceneTest, DelayedDestroyWaitsForScaledTime) {
    eng::Application app;
    auto* go = eng::GameObject::Create("Later");
    eng::Ref<eng::GameObject> ref(go);
    eng::Object::Destroy(go, 0.5f);
    // 29 steps make about 0.483 seconds, short of the 0.5 asked for. Until the delay has passed
    // the object is not even marked as being destroyed.
    for (int i = 0; i < 29; ++i) app.Step(1.0f / 60.0f);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(go->IsDestroying());
    app.Step(1.0f / 60.0f);
    // Thirty float steps of 1/60 can add up to slightly less than 0.5, and the second step leaves
    // room for that.
    app.Step(1.0f / 60.0f);
    EXPECT_FALSE(ref);
}

TEST(SceneTest, SiblingOrderPathsAndFind) {
    eng::Application app;
    auto* root = eng::GameObject::Create("Canvas");
    auto* a = eng::GameObject::Create("A", root);
    auto* b = eng::GameObject::Create("B", root);
    auto* leaf = eng::GameObject::Create("Leaf", b);
    EXPECT_EQ(a->GetSiblingIndex(), 0);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(leaf->Path(), "Canvas/B/Leaf");
    EXPECT_EQ(root->FindChild("B/Leaf"), leaf);
    EXPECT_EQ(eng::GameObject::Find("Canvas/B/Leaf"), leaf);
    // Without a leading slash the path may begin at any level, so "B" is found below "Canvas".
    // With the slash, its first name has to be a root.
    EXPECT_EQ(eng::GameObject::Find("B/Leaf"), leaf);
    EXPECT_EQ(eng::GameObject::Find("/B/Leaf"), nullptr); // anchored at a root
    b->SetActive(false);
    EXPECT_EQ(eng::GameObject::Find("Canvas/B/Leaf"), nullptr); // active objects only
    EXPECT_EQ(root->FindChild("B/Leaf"), leaf);                 // a child lookup includes inactive ones
    leaf->SetParent(a);
    EXPECT_EQ(leaf->Path(), "Canvas/A/Leaf");
    // Activity follows the new parent: leaf was inactive only through b, and a is active.
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    // Leaf sits below root, so this would close the loop Canvas, A, Leaf, Canvas. The call changes
    // nothing and root stays a root.
    root->SetParent(leaf); // a cycle is refused
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST(SceneTest, ScenesLoadAdditivelyAndSingleLoadsReplaceAllButThePersistentOne) {
    // The builder runs when the scene is loaded, not here, so scenes can be registered before any
    // application exists.
    eng::SceneManager::Register("TestMenu", [](eng::Scene& s) { s.CreateRoot("Menu"); });
    eng::SceneManager::Register("TestTable", [](eng::Scene& s) { s.CreateRoot("Table"); });
    eng::Application app;
    app.Scenes().LoadScene("TestMenu");
    auto* keeper = eng::GameObject::Create("Keeper");
    // Without this, Keeper would belong to the active scene, TestMenu, and go with it at the
    // single load below.
    app.Scenes().DontDestroyOnLoad(keeper);
    app.Scenes().LoadScene("TestTable", eng::LoadSceneMode::Additive);
    EXPECT_NE(eng::GameObject::Find("Menu"), nullptr);
    EXPECT_NE(eng::GameObject::Find("Table"), nullptr);
    // An additive load leaves the active scene as it was; only the single load below moves it to
    // TestTable.
    EXPECT_EQ(app.Scenes().ActiveScene()->Name(), "TestMenu");

    app.Scenes().LoadScene("TestTable");
    // The step lets the replaced scenes' objects go, since their removal is checked only after the
    // end of a frame.
    app.Step();
    EXPECT_EQ(eng::GameObject::Find("Menu"), nullptr);
    EXPECT_NE(eng::GameObject::Find("Table"), nullptr);
    EXPECT_NE(eng::GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(app.Scenes().ActiveScene()->Name(), "TestTable");
    EXPECT_EQ(app.Scenes().LoadScene("NoSuchScene"), nullptr);
}

struct NeedsChild : eng::Component {
    bool sawChild = false;
    void Awake() override { sawChild = GetGameObject()->FindChild("Label") != nullptr; }
};

TEST(SceneTest, TemplatesInstantiateAsCloneAndAwakeAfterTheWholeHierarchyExists) {
    eng::Templates::Register("Dialogs/TestBox", [](eng::GameObject& root) {
        // The component is added before the child it looks for. If Awake ran at once, as it does
        // on a live object, sawChild would stay false; Instantiate holds it back until the builder
        // has finished.
        root.AddComponent<NeedsChild>();
        eng::GameObject::Create("Label", &root);
    });
    eng::Application app;
    auto* parent = eng::GameObject::Create("Canvas");
    auto* box = eng::Templates::Instantiate("Dialogs/TestBox", parent);
    ASSERT_NE(box, nullptr);
    // The name is the last part of the template's path with "(Clone)" added, so lookups by the
    // plain name will not match.
    EXPECT_EQ(box->Name(), "TestBox(Clone)");
    EXPECT_EQ(box->Parent(), parent);
    EXPECT_TRUE(box->GetComponent<NeedsChild>()->sawChild);
    EXPECT_EQ(eng::Templates::Instantiate("Dialogs/Missing"), nullptr);
}

TEST(SceneTest, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    std::vector<std::string> log; // outlives the application, whose shutdown still logs
    eng::Application app;
    auto* a = eng::GameObject::Create("A");
    auto* b = eng::GameObject::Create("B");
    a->AddComponent<Recorder>(&log);
    b->AddComponent<Recorder>(&log);
    b->SetActive(false);
    EXPECT_EQ(app.Scenes().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(app.Scenes().FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(app.Scenes().FindObjectOfType<Recorder>()->GetGameObject(), a);
}

TEST(SceneTest, RectTransformAnchorsPivotAndFlipSqueeze) {
    eng::Application app;
    auto* canvas = eng::GameObject::Create("Canvas");
    canvas->Transform()->SetSizeDelta({1000, 2000});
    canvas->Transform()->SetAnchoredPosition({500, 1000}); // lower left at the origin
    auto* panel = eng::GameObject::Create("Panel", canvas);
    panel->Transform()->SetAnchors({0, 0}, {1, 0.5f}); // bottom half, stretched
    // The size delta is added to the span between the anchors: 1000 - 100 = 900 wide and 2000 *
    // 0.5 + 0 = 1000 high. Centred on that span, the panel starts at x = 50, which puts the card's
    // left edge at 50 + 10 = 60.
    panel->Transform()->SetSizeDelta({-100, 0});
    EXPECT_EQ(panel->Transform()->Size(), eng::Vector2(900, 1000));
    auto* card = eng::GameObject::Create("Card", panel);
    card->Transform()->SetAnchors({0, 0}, {0, 0});
    card->Transform()->SetPivot({0, 0});
    card->Transform()->SetSizeDelta({100, 150});
    card->Transform()->SetAnchoredPosition({10, 20});
    const eng::Rect r = card->Transform()->WorldRect();
    EXPECT_NEAR(r.x, 60, 1e-3);
    EXPECT_NEAR(r.y, 20, 1e-3);
    EXPECT_NEAR(r.width, 100, 1e-3);
    EXPECT_TRUE(card->Transform()->ContainsWorldPoint({61, 21}));
    EXPECT_FALSE(card->Transform()->ContainsWorldPoint({59, 21}));

    // A turn of 60 degrees about y halves the width on screen; at 90 it cannot be hit.
    card->Transform()->SetPivot({0.5f, 0.5f});
    card->Transform()->SetLocalEulerAngles({0, 60, 0});
    EXPECT_NEAR(card->Transform()->WorldRect().width, 50, 1e-2);
    card->Transform()->SetLocalEulerAngles({0, 90, 0});
    // At 90 degrees the card has no width left on screen, so not even its own position counts as
    // inside.
    EXPECT_FALSE(card->Transform()->ContainsWorldPoint(card->Transform()->Position().XY()));

    // Reparenting with worldPositionStays keeps the world position.
    card->Transform()->SetLocalEulerAngles({});
    const eng::Vector3 before = card->Transform()->Position();
    auto* other = eng::GameObject::Create("Other", canvas);
    other->Transform()->SetLocalScale({2, 2, 1});
    other->Transform()->SetAnchoredPosition({-300, 123});
    card->SetParent(other, true);
    EXPECT_NEAR(card->Transform()->Position().x, before.x, 1e-3);
    EXPECT_NEAR(card->Transform()->Position().y, before.y, 1e-3);
    // The new parent scales by 2, so the card's local scale has to become 0.5 for its world scale
    // to stay 1.
    EXPECT_NEAR(card->Transform()->LossyScale().x, 1.0f, 1e-5);
}

} // namespace

namespace {

// Destroys another object when destroyed itself.
struct Chain : eng::Component {
    // Being a reference, this turns null if the target has gone first, and OnDestroy then has
    // nothing to destroy.
    eng::Ref<eng::GameObject> next;
    int* destroyed = nullptr;
    void OnDestroy() override {
        ++*destroyed;
        if (next) eng::Object::Destroy(next.Get());
    }
};

TEST(SceneTest, DestroyEdgeCasesAreSafe) {
    eng::Application app;
    int destroyed = 0;
    // Parent and child destroyed in the same frame, child first: each goes exactly once.
    auto* parent = eng::GameObject::Create("Parent");
    auto* child = eng::GameObject::Create("Child", parent);
    child->AddComponent<Chain>()->destroyed = &destroyed;
    parent->AddComponent<Chain>()->destroyed = &destroyed;
    eng::Object::Destroy(child);
    eng::Object::Destroy(parent);
    eng::Object::Destroy(parent); // twice is harmless
    // A destroy from OnDestroy lands in the same flush.
    auto* a = eng::GameObject::Create("A");
    auto* b = eng::GameObject::Create("B");
    auto* chain = a->AddComponent<Chain>();
    chain->destroyed = &destroyed;
    chain->next = b;
    b->AddComponent<Chain>()->destroyed = &destroyed;
    eng::Object::Destroy(a);
    app.Step();
    // Child, parent, A and B count once each. A second removal of the child through its parent, or
    // of the parent through the repeated call, would raise the number. B is included though it was
    // marked only while A was being removed.
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(eng::GameObject::Find("B"), nullptr);
    EXPECT_TRUE(app.Scenes().ActiveScene()->Roots().empty());

    // A component alone goes; its object stays. A transform cannot go alone.
    auto* keeper = eng::GameObject::Create("Keeper");
    auto* lone = keeper->AddComponent<Chain>();
    lone->destroyed = &destroyed;
    eng::Ref<Chain> loneRef(lone);
    eng::Object::Destroy(lone);
    eng::Object::Destroy(keeper->Transform());
    app.Step();
    EXPECT_FALSE(loneRef);
    EXPECT_EQ(destroyed, 5);
    EXPECT_NE(keeper->Transform(), nullptr);
    // Only the transform is left: the request to destroy it was ignored, while the lone component
    // went and raised the count from 4 to 5.
    EXPECT_EQ(keeper->Components().size(), 1u);
}

} // namespace

namespace {

TEST(SceneTest, FindByTagSkipsInactiveObjects) {
    eng::Application app;
    auto* a = eng::GameObject::Create("A");
    auto* b = eng::GameObject::Create("B", a);
    auto* c = eng::GameObject::Create("C");
    a->SetTag("Card");
    b->SetTag("Card");
    c->SetTag("Card");
    c->SetActive(false);
    EXPECT_EQ(app.Scenes().FindWithTag("Card"), a);
    // Matches come in tree order, a parent before its child, which is also why the single lookup
    // returns a. The inactive c is left out.
    EXPECT_EQ(app.Scenes().FindGameObjectsWithTag("Card"), (std::vector<eng::GameObject*>{a, b}));
    EXPECT_EQ(app.Scenes().FindWithTag("Pile"), nullptr);
}

} // namespace
