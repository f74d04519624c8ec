/*
 * Runs one banner unit and one interstitial unit whose listener callbacks drive the views, the
 * counters and the delayed retries. Awake builds the service and the views, Start initialises the
 * service and subscribes to the hub, and Update ticks the service and the delayed calls. Banner
 * set-up waits for both isInitialize and isGetAdsFlowData, so no banner is requested until
 * GetAdsFlowData has been called. ShowInterstitial and the return from a pause share one
 * countdown, InterAdCountDown, which keeps their adverts apart.
 */
#include "services/AdsManager.h"

#include "presentation/OrientationManager.h"
#include "progression/RemoteConfig.h"
#include "services/ServicesSettings.h"
#include "services/TrackingHelper.h"
#include "services/TrackingLog.h"
#include "session/GameStates.h"
#include "ui/HEventSystem.h"
#include "ui/screens/HouseAdViews.h"
#include "util/Existing.h"
#include "util/GameObjectUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdlib>

namespace {
// The summary's advert counters follow what our own adverts do.
void CountAd(const char* name) {
    if (auto* log = Existing<TrackingLog>(); log && log->trackingHelper) log->trackingHelper->Count(name);
}
} // namespace

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

int AdsManager::GamesPlayed() {
    auto* states = Existing<GameStates>(false);
    return states ? states->playerStat.GamePlayed : 0;
}

bool AdsManager::IsPortrait() {
    if (auto* orientation = Existing<OrientationManager>(false)) return orientation->IsPortrait;
    const auto& screen = eng::Application::Get().GetScreen();
    return screen.Height() >= screen.Width();
}

// At 320 dpi an aspect of 0.5 gives 320 / 160 * 98 = 196 pixels, and an aspect of 0.75 gives 116.
float AdsManager::EstimateBannerSize(float dpi, float cameraAspect) {
    if (!std::isfinite(dpi) || dpi <= 0.0f) return 0.0f;
    return dpi / 160.0f * (cameraAspect < 0.625f ? 98.0f : 58.0f);
}

void AdsManager::Awake() {
    m_service = std::make_unique<HouseAdService>(ServicesSettings::Current().houseAdFillRate);
    m_views = std::make_unique<HouseAdViews>();
    m_views->Build(GetGameObject());
    AdLoading = m_views->Cover();
    // The unit is looked up at the click, not captured, because a later set-up may have replaced
    // it.
    m_views->onBannerClick = [this] {
        if (bannerView) bannerView->ReportOpening();
    };
    m_views->onInterstitialClose = [this] {
        if (interstitial) interstitial->ReportClosed();
    };
}

void AdsManager::Start() {
    m_service->Initialize([this] {
        Delay(0.1f, [this] {
            initInterstitial();
            isInitialize = true;
        });
    });
    isPauseByAd = false;
    auto* hub = HEventSystem::Instance();
    // Both events start the set-up, because a run that finds too few games played ends without a
    // banner and has to be tried again.
    hub->DoneLoading.Subscribe([this] { StartBannerSetup(); }, this);
    hub->GamePlayed.Subscribe([this] { StartBannerSetup(); }, this);
    hub->OnOrientationHaveChanged.Subscribe([this] { ShowBanner(IsPortrait()); }, this);
    // Gives the table a banner room before any banner exists; BannerSetup later replaces this
    // estimate with the height the views report.
    Delay(0.1f, [this] {
        adsize = EstimateBannerSize(eng::Application::Get().GetScreen().Dpi(), GameObjectUtils::CameraAspect());
        if (IsPortrait()) RaiseBannerRoom();
    });
}

void AdsManager::OnDestroy() {
    // The subscriptions capture `this`, so they must go before the object does.
    if (auto* hub = Existing<HEventSystem>()) hub->UnsubscribeAll(this);
}

void AdsManager::Delay(float seconds, std::function<void()> action) {
    m_delayed.Add(seconds, std::move(action));
}

void AdsManager::Update() {
    const float dt = eng::Application::Get().GetTime().UnscaledDeltaTime();
    m_service->Update(dt);
    m_delayed.Update(dt);
    // Runs until it drops below zero and then rests; the tests elsewhere are for <= 0.
    if (InterAdCountDown >= 0.0f) InterAdCountDown -= dt;
    if (m_coverTime >= 0.0f) {
        m_coverTime += dt;
        if (m_coverTime > CoverTimeoutSeconds && !IsInterstitialShowing()) {
            eng::Log::Warning("Ovov adsmanager Interstitial: no advert came within {} s; the cover is removed",
                              CoverTimeoutSeconds);
            ShowCover(false);
        }
    }
}

void AdsManager::GetAdsFlowData() {
    eng::Log::Info("Ovov adsmanager: GetAdsFlowData : ");
    auto& remote = eng::Application::Get().Service<RemoteConfig>();
    // The result is not needed: after a bad text the earlier rules stay, and the flag below is
    // still set, so the banner set-up goes on with them.
    adFlowConfig.FromJsonText(remote.GetString("ad_flow_config"));
    // Limited to one day, which also makes the cast to int fit: 100000 becomes 86400 and -5
    // becomes 0.
    const std::int64_t interval = remote.GetLong("interstitial_interval");
    // A negative minimum makes no sense: no wait at all.
    interstitial_interval = static_cast<int>(std::clamp<std::int64_t>(interval, 0, 24 * 3600));
    Delay(0.1f, [this] { isGetAdsFlowData = true; });
}

void AdsManager::RaiseBannerRoom() {
    if (auto* hub = Existing<HEventSystem>()) hub->BannerAdsButtonUp.Raise(adsize);
}

void AdsManager::StartBannerSetup() {
    // Hub events can come while an earlier run still waits for its flags; without this guard each
    // would start another routine.
    if (m_bannerSetupRunning) return;
    m_bannerSetupRunning = true;
    StartRoutine(BannerSetup());
}

eng::Routine AdsManager::BannerSetup() {
    co_await eng::WaitUntil([this] { return isGetAdsFlowData; });
    co_await eng::WaitUntil([this] { return isInitialize; });
    // Cleared before the conditions are tested, so a run that ends without a banner does not block
    // the next one.
    m_bannerSetupRunning = false;
    if (GamesPlayed() >= adFlowConfig.startShowBanner && !isBannerInited && IsPortrait()) {
        isBannerInited = true;
        if (bannerView) bannerView->Destroy();
        bannerView = m_service->CreateUnit();
        const float dpi = eng::Application::Get().GetScreen().Dpi();
        const float height = m_views->BannerHeightPixels(dpi, GameObjectUtils::CameraAspect() < 0.625f);
        // Adds a margin that scales with the density: at 320 dpi a height of 100 becomes 100 + 16
        // = 116.
        adsize = height + dpi / 160.0f * 8.0f;
        if (IsPortrait()) RaiseBannerRoom();
        bannerView->listener.loaded = [this] {
            eng::Log::Info("Ovov adsmanager Banner : HandleOnAdLoaded: ");
            CountAd("ads_banner_fill");
            isBannerLoadSuccess = true;
            // The device may have turned since the request, so the orientation is read again here.
            ShowBanner(IsPortrait());
        };
        bannerView->listener.failedToLoad = [this](const std::string& reason) {
            eng::Log::Info("Ovov adsmanager Banner : BannerAdLoadFailedEvent: {}", reason);
            CountAd("ads_banner_load_failed");
            isBannerLoadSuccess = false;
            ShowBanner(false);
            // isBannerInited stays true during the wait, which keeps other callers from requesting
            // a second unit. bannerRetry lets three failures (0, 1, 2) restart the set-up. After a
            // fourth the flag is still cleared, so DoneLoading or GamePlayed can request again,
            // but ShowBanner no longer does.
            Delay(RetrySeconds, [this] {
                isBannerInited = false;
                if (bannerRetry <= 2) {
                    ++bannerRetry;
                    StartBannerSetup();
                }
            });
        };
        bannerView->listener.opening = [this] {
            // Makes OnApplicationPause ignore the next return to the game, which would otherwise
            // count as an ordinary one.
            isPauseByAd = true;
            CountAd("ads_banner_click");
        };
        CountAd("ads_banner_request");
        bannerView->Load();
    }
}

void AdsManager::ShowBanner(bool isShow) {
    if (bannerView && isBannerInited) {
        if (!isBannerLoadSuccess || !isShow) {
            m_views->HideBanner();
            m_bannerShown = false;
        } else {
            RaiseBannerRoom();
            const float dpi = eng::Application::Get().GetScreen().Dpi();
            // Counted only on the change from hidden to shown; a call while the banner is visible
            // just refreshes it.
            if (!m_bannerShown) CountAd("ads_banner_show");
            m_views->ShowBanner(bannerView->GetCreative(),
                                m_views->BannerHeightPixels(dpi, GameObjectUtils::CameraAspect() < 0.625f));
            m_bannerShown = true;
        }
        return;
    }
    if (isShow && bannerRetry <= 2) StartBannerSetup();
}

void AdsManager::initInterstitial() {
    eng::Log::Info("Ovov adsmanager Interstitial : initInterstitial: ");
    if (interstitial) interstitial->Destroy();
    interstitial = m_service->CreateUnit();
    interstitial->listener.failedToLoad = [this](const std::string& reason) {
        eng::Log::Info("Ovov adsmanager Interstitial : failed to load: {}", reason);
        CountAd("ads_interstitial_load_failed");
        // InterRetry is not lowered again, so only the first failed load retries by itself; after
        // that ShowInterstitial asks for a new unit when it finds none loaded.
        if (InterRetry <= 0) {
            ++InterRetry;
            Delay(RetrySeconds, [this] { initInterstitial(); });
        }
    };
    interstitial->listener.loaded = [] { CountAd("ads_interstitial_fill"); };
    interstitial->listener.opening = [this] {
        CountAd("ads_interstitial_show");
        ShowCover(false);
        m_views->ShowInterstitial(interstitial->GetCreative());
    };
    interstitial->listener.closed = [this] {
        CountAd("ads_interstitial_close");
        m_views->HideInterstitial();
        ShowCover(false);
        // Delayed because initInterstitial destroys the current unit, which is still inside its
        // own callback here.
        Delay(0.5f, [this] { initInterstitial(); });
    };
    interstitial->listener.failedToShow = [this](const std::string& reason) {
        // An expired or lost advert: nothing shows, so the cover must go now.
        eng::Log::Warning("Ovov adsmanager Interstitial: the advert could not be shown ({})", reason);
        CountAd("ads_interstitial_show_failed");
        ShowCover(false);
        Delay(0.5f, [this] { initInterstitial(); });
    };
    CountAd("ads_interstitial_request");
    interstitial->Load();
}

bool AdsManager::ShowInterstitial() { return ShowInterstitial(GamesPlayed()); }

// A turn that falls due during the countdown is kept in isDelay and used by the first call after
// it. With an interval of 3, game 3 shows an advert, game 6 comes too early and sets isDelay, and
// game 7 shows one if the countdown is over. True means the advert was started: the unit's Show
// runs 0.6 s later.
bool AdsManager::ShowInterstitial(int g) {
    const bool due = adFlowConfig.IsInterstitialDue(g);
    if (InterAdCountDown <= 0.0f) {
        if (due || isDelay) {
            // The owed turn is spent and the countdown restarts even when no advert is loaded, so
            // the next try waits the full time.
            isDelay = false;
            InterAdCountDown = static_cast<float>(interstitial_interval);
            eng::Log::Info("Ovov adsmanager Interstitial:_showInterstitial: {}", g);
            if (interstitial && interstitial->IsLoaded()) {
                ShowInterstitialNow();
                return true;
            }
            if (InterRetry > 0) initInterstitial();
        }
    } else if (due) {
        isDelay = true;
    }
    return false;
}

void AdsManager::ShowInterstitialNow() {
    isPauseByAd = true;
    ShowCover(true);
    Delay(0.6f, [this] {
        if (!interstitial || !interstitial->Show()) {
            // Only a missing unit is handled here; when a unit refuses to show, the cover is left
            // to the failedToShow listener or the timeout in Update.
            if (!interstitial) ShowCover(false);
        }
    });
}

void AdsManager::ShowCover(bool show) {
    m_views->ShowCover(show);
    // Zero starts the timeout in Update and -1 switches it off, so the cover should change only
    // through this method.
    m_coverTime = show ? 0.0f : -1.0f;
}

bool AdsManager::IsCoverShown() const { return m_views && m_views->IsCoverShown(); }
bool AdsManager::IsInterstitialShowing() const { return m_views && m_views->IsInterstitialShown(); }

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) return;
    auto* states = Existing<GameStates>(false);
    if (!states || !states->DoneInit) return;
    // An advert can itself cause the pause; its flag uses up one return, and the next one counts
    // again.
    if (isPauseByAd) {
        isPauseByAd = false;
        return;
    }
    if (!ServicesSettings::Current().interruptions || GamesPlayed() < adFlowConfig.startShowInterstitial_pause_game)
        return;
    // Looks at the unit and the countdown after the delay, as either may have changed. The
    // games-played rules are not asked, only the minimum time, and the restarted countdown also
    // holds back ShowInterstitial.
    Delay(0.1f, [this] {
        if (interstitial && interstitial->IsLoaded() && InterAdCountDown <= 0.0f) {
            InterAdCountDown = static_cast<float>(interstitial_interval);
            ShowInterstitialNow();
        }
    });
}
