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

bool ServicesBoot::OfferInterruption() {
    if (!ServicesSettings::Current().interruptions) return false;
    if (auto* rating = Existing<RatingManager>(); rating && rating->ShowPopup()) return true;
    if (auto* push = Existing<LocalPushManager>(); push && (push->iOSRequestNoti() || push->ShowDueReminder()))
        return true;
    if (auto* ads = Existing<AdsManager>(); ads && ads->ShowInterstitial()) return true;
    return false;
}

void ServicesBoot::Start() {
    if (auto* animation = Existing<AnimationManager>(false)) {
        animation->dealEndOffers.push_back([] { return OfferInterruption(); });
        m_hooked = true;
    }
    HEventSystem::Instance()->DoneLoading.Subscribe([] {
        // The boot screen is gone: the silent sign-in.
        if (auto* leaderboard = Existing<LeaderboardManager>()) leaderboard->Activate(nullptr, nullptr);
    }, this);
    StartRoutine(StartServices());
}

void ServicesBoot::OnDestroy() {
    if (auto* hub = Existing<HEventSystem>()) hub->UnsubscribeAll(this);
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
