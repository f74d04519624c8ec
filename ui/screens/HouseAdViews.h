#pragma once
// The views of our house adverts, on their own root canvas "AdsCanvas" in front of the dialogs:
// the banner strip at the bottom of the safe area, the full-screen cover shown while an
// interstitial comes, and the interstitial itself (a card promoting a game mode or a theme, with
// a close button and a button that opens what it promotes). AdsManager drives them.
#include "services/HouseAdService.h"

#include "engine/scene/Ref.h"

#include <functional>

namespace eng {
class GameObject;
class Text;
} // namespace eng
class Xlabel;

class HouseAdViews {
public:
    static constexpr int SortingOrder = 1500;

    std::function<void()> onBannerClick;
    std::function<void()> onInterstitialClose;

    // Makes the canvas as a root of `owner`'s scene.
    void Build(eng::GameObject* owner);

    void ShowBanner(const HouseAdService::Creative& creative, float heightPixels);
    void HideBanner();
    bool IsBannerShown() const;
    void ShowCover(bool show);
    bool IsCoverShown() const;
    void ShowInterstitial(const HouseAdService::Creative& creative);
    void HideInterstitial();
    bool IsInterstitialShown() const;

    // The banner's height in pixels: 50 dp, 90 dp for the adaptive size on tall screens.
    static float BannerHeightPixels(float dpi, bool tall);

    eng::GameObject* Cover() const { return m_cover.Get(); }
    eng::GameObject* Banner() const { return m_banner.Get(); }
    eng::GameObject* Interstitial() const { return m_interstitial.Get(); }

private:
    eng::Ref<eng::GameObject> m_root, m_banner, m_cover, m_interstitial;
    eng::Ref<Xlabel> m_bannerTitle, m_bannerText, m_adTitle, m_adText;
    int m_kind = 0;
};
