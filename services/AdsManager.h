#pragma once
// The banner and the interstitial adverts, over our own house-ad layer (HouseAdService): the
// banner set-up once the pacing rules are in and enough games were played (portrait only), the
// banner's room told to the table through BannerAdsButtonUp, and interstitials paced by games
// played (AdFlowConfig) and by a minimum time between two. Every reaction to the ad layer runs on
// the frame loop through a delayed call.
//
// The full-screen cover shown before an interstitial goes when the advert closes, when it fails to
// show, and at the latest after CoverTimeoutSeconds, so a lost advert can never leave it up.
#include "services/AdFlowConfig.h"
#include "services/DelayedCalls.h"
#include "services/HouseAdService.h"
#include "util/MonoSingleton.h"

#include "engine/routine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}
class HouseAdViews;

class AdsManager : public MonoSingleton<AdsManager> {
public:
    static constexpr float CoverTimeoutSeconds = 5.0f;
    static constexpr float RetrySeconds = 15.0f;

    float adsize = 0.0f;
    bool isBannerLoadSuccess = false;
    bool isPauseByAd = false;
    AdFlowConfig adFlowConfig;
    bool isInitialize = false;
    bool isGetAdsFlowData = false;
    eng::GameObject* AdLoading = nullptr;
    std::string AndroidBanner = "house-banner";
    std::string iOSBanner = "house-banner";
    std::string AndroidInterstitial = "house-interstitial";
    std::string iOSInterstitial = "house-interstitial";
    bool isBannerInited = false;
    std::shared_ptr<HouseAdService::Unit> bannerView;
    int bannerRetry = 0;
    std::shared_ptr<HouseAdService::Unit> interstitial;
    int InterRetry = 0;
    float InterAdCountDown = 0.0f;
    int interstitial_interval = 119;
    bool isDelay = false;

    AdsManager();
    ~AdsManager() override;

    void GetAdsFlowData();
    // True when an interstitial was shown (the deal's one interruption); `gamesPlayed` the count
    // the pacing looks at (the profile's by default).
    bool ShowInterstitial();
    bool ShowInterstitial(int gamesPlayed);
    void ShowBanner(bool isShow);
    // The banner's room estimated from the screen before any banner exists (also 0 for an empty screen).
    static float EstimateBannerSize(float dpi, float cameraAspect);

    HouseAdService& Service() { return *m_service; }
    HouseAdViews* Views() const { return m_views.get(); }
    // Games played, as the pacing counts them.
    static int GamesPlayed();
    bool IsCoverShown() const;
    bool IsInterstitialShowing() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Delay(float seconds, std::function<void()> action);
    eng::Routine BannerSetup();
    void StartBannerSetup();
    void initInterstitial();
    void ShowInterstitialNow();
    void ShowCover(bool show);
    static bool IsPortrait();
    void RaiseBannerRoom();

    std::unique_ptr<HouseAdService> m_service;
    std::unique_ptr<HouseAdViews> m_views;
    DelayedCalls m_delayed;
    float m_coverTime = -1.0f;
    bool m_bannerSetupRunning = false;
    bool m_bannerShown = false;
};
