#include "services/ServicesBoot.h"

#include "presentation/AnimationManager.h"
#include "progression/RemoteConfig.h"
#include "services/AdsManager.h"
#include "services/LeaderboardManager.h"
#include "services/LocalPushManager.h"
#include "services/RatingManager.h"
#include "services/ServicesSettings.h"
#include "services/TrackingLog.h"
#include "session/BootGame.h"
#include "session/GameStates.h"
#include "ui/HEventSystem.h"
#include "util/Existing.h"

#include "engine/core/Application.h"

namespace {
// Whether this run has interrupted the player yet (a reminder waits for a moment that has not).
bool g_interrupted = false;
} // namespace

bool ServicesBoot::OfferInterruption() {
    if (!ServicesSettings::Current().interruptions) return false;
    const bool shown = [] {
        if (auto* rating = Existing<RatingManager>(); rating && rating->ShowPopup()) return true;
        if (auto* push = Existing<LocalPushManager>(); push && (push->iOSRequestNoti() || push->ShowDueReminder()))
            return true;
        auto* ads = Existing<AdsManager>();
        return ads && ads->ShowInterstitial();
    }();
    g_interrupted = g_interrupted || shown;
    return shown;
}

void ServicesBoot::Start() {
    if (auto* animation = Existing<AnimationManager>(false)) {
        animation->dealEndOffers.push_back([] { return OfferInterruption(); });
        m_hooked = true;
    }
    g_interrupted = false;
    HEventSystem::Instance()->DoneLoading.Subscribe([this] {
        // The boot screen is gone: the silent sign-in.
        if (auto* leaderboard = Existing<LeaderboardManager>()) leaderboard->Activate(nullptr, nullptr);
        StartRoutine(ReminderOnContinue());
    }, this);
    StartRoutine(StartServices());
}

void ServicesBoot::OnDestroy() {
    if (auto* hub = Existing<HEventSystem>()) hub->UnsubscribeAll(this);
}

eng::Routine ServicesBoot::ReminderOnContinue() {
    // A continued game has no deal to end: a reminder missed while the game was closed is shown
    // once the table is still, unless the first deal has already interrupted the player.
    co_await eng::WaitRealSeconds{1.0f};
    co_await eng::WaitUntil([] {
        auto* animation = Existing<AnimationManager>(false);
        return !animation || !animation->IsDealing();
    });
    auto* push = Existing<LocalPushManager>();
    if (push && !g_interrupted && ServicesSettings::Current().interruptions && push->ShowDueReminder())
        g_interrupted = true;
}

eng::Routine ServicesBoot::StartServices() {
    // The cloud profile is asked for while the player files load; it waits for the sign-in itself.
    if (auto* leaderboard = Existing<LeaderboardManager>()) leaderboard->LoadUserProfile();
    co_await eng::WaitUntil([] { return eng::Application::Get().Service<RemoteConfig>().IsDone(); });
    if (auto* ads = Existing<AdsManager>()) ads->GetAdsFlowData();
    // Without a boot screen (a test, --scene) nothing raises DoneLoading: sign in once the game is dealt.
    co_await eng::WaitUntil([] {
        auto* states = Existing<GameStates>(false);
        return states && states->DoneInit;
    });
    co_await eng::NextFrame{};
    if (!Existing<BootGame>(false))
        if (auto* leaderboard = Existing<LeaderboardManager>(); leaderboard && !leaderboard->doneLogin &&
                                                               !leaderboard->mAuthenticating)
            leaderboard->Activate(nullptr, nullptr);
}
