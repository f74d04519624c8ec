/*
 * Checks that the event hub delivers raised events to subscribers in order, and that its handler
 * lists may change while an event is being raised. Handlers append numbers to a log vector, so a
 * comparison with the expected sequence shows both who ran and when. Each test builds its own
 * Application before asking for the hub.
 */
#include "ui/HEventSystem.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A listener in the manner of the game's screens: attaches when created, detaches when destroyed.
struct Listener : eng::Component {
    std::vector<int>* log = nullptr;
    int id = 0;
    void Attach() {
        // Passing this as the owner lets OnDestroy drop both subscriptions with one call. The
        // handlers read log and id when raised, so both must be set by then.
        HEventSystem::Instance()->OnOrientationHaveChanged.Subscribe([this] { log->push_back(id); }, this);
        // The logged number encodes the flag: id 2 gives 102 for true and -2 for false.
        HEventSystem::Instance()->OnUpdateCardLayout.Subscribe([this](bool animate) { log->push_back(animate ? 100 + id : -id); }, this);
    }
    void OnDestroy() override {
        // Instance() is tested for null here, so destruction without a hub does nothing.
        if (auto* hub = HEventSystem::Instance()) hub->UnsubscribeAll(this);
    }
};

TEST(HEventSystem, IsASingletonWhoseEventsReachListenersInSubscriptionOrder) {
    eng::Application app;
    HEventSystem* hub = HEventSystem::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetGameObject()->Name(), "[Singleton] HEventSystem");
    hub->DoneLoading.Raise(); // nobody listens: nothing happens
    std::vector<int> log;
    std::vector<Listener*> listeners;
    for (int i = 1; i <= 3; ++i) {
        auto* l = eng::GameObject::Create("L")->AddComponent<Listener>();
        l->log = &log;
        l->id = i;
        l->Attach();
        listeners.push_back(l);
    }
    hub->OnOrientationHaveChanged.Raise();
    hub->OnUpdateCardLayout.Raise(true);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 101, 102, 103}));

    float height = 0;
    hub->BannerAdsButtonUp.Subscribe([&](float h) { height = h; });
    hub->BannerAdsButtonUp.Raise(168.0f);
    EXPECT_EQ(height, 168.0f);

    // A destroyed listener is heard no more.
    eng::Object::Destroy(listeners[1]->GetGameObject());
    // OnDestroy must have run before the next Raise, hence the step; listener 2 then leaves no -2
    // in the log.
    app.Step();
    log.clear();
    hub->OnUpdateCardLayout.Raise(false);
    EXPECT_EQ(log, (std::vector<int>{-1, -3}));
}

TEST(HEventSystem, HandlersMayUnsubscribeAndSubscribeWhileTheEventIsRaised) {
    eng::Application app;
    HEventSystem* hub = HEventSystem::Instance();
    std::vector<int> log;
    int owner2 = 0;
    // Declared ahead of the handler, which captures it by reference and reads the token assigned
    // once Subscribe returns.
    eng::EventToken self = 0;
    // The first handler detaches itself and the second (as when a screen closes another).
    self = hub->OnResolutionChange.Subscribe([&] {
        log.push_back(1);
        hub->OnResolutionChange.Unsubscribe(self);
        hub->UnsubscribeAll(&owner2);
        hub->OnResolutionChange.Subscribe([&] { log.push_back(4); });
    });
    hub->OnResolutionChange.Subscribe([&] { log.push_back(2); }, &owner2);
    hub->OnResolutionChange.Subscribe([&] { log.push_back(3); });
    hub->OnResolutionChange.Raise();
    // Handler 2 is removed before its turn and stays silent, while handler 4, added during this
    // raise, has to wait for the next.
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    log.clear();
    hub->OnResolutionChange.Raise();
    // Handler 1 is gone, so no second 4 is subscribed.
    EXPECT_EQ(log, (std::vector<int>{3, 4}));
}

} // namespace
