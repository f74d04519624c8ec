/*
 * Keeps a stretched rectangle above the banner and the screen's bottom safe area. Hub events and
 * OnEnable all end in ApplySize, which remembers the banner size and places the transform by the
 * result of Inset.
 */
#include "services/BannerSafeArea.h"

#include "services/AdsManager.h"
#include "ui/HEventSystem.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <cmath>

// Scales pixels to a height of 1920: on a screen 2400 high, a banner of 150 and a safe bottom of
// 50 give 200 / 1.25 = 160. Landscape leaves out the banner but keeps the safe part.
float BannerSafeArea::Inset(float adsize, float screenHeight, float safeBottom, bool portrait) {
    if (!(screenHeight > 0.0f) || !std::isfinite(screenHeight)) return 0.0f;
    const float pixels = (portrait && std::isfinite(adsize) && adsize > 0.0f ? adsize : 0.0f) +
                         (std::isfinite(safeBottom) && safeBottom > 0.0f ? safeBottom : 0.0f);
    return pixels / (screenHeight / 1920.0f);
}

void BannerSafeArea::OnEnable() {
    if (!m_subscribed) {
        m_subscribed = true;
        auto* hub = HEventSystem::Instance();
        hub->BannerAdsButtonUp.Subscribe([this](float size) { ApplySize(size); }, this);
        hub->BannerAdsButtonDown.Subscribe([this] { ApplySize(0.0f); }, this);
        hub->OnOrientationHaveChanged.Subscribe([this] { ApplySize(m_adsize); }, this);
    }
    // Picks up a size that was announced before this object subscribed.
    if (auto* ads = Existing<AdsManager>()) m_adsize = ads->adsize;
    ApplySize(m_adsize);
}

void BannerSafeArea::OnDestroy() {
    if (auto* hub = Existing<HEventSystem>()) hub->UnsubscribeAll(this);
}

void BannerSafeArea::ApplySize(float adsize) {
    // Keeps the full size even in landscape, so turning back to portrait can restore the room.
    m_adsize = adsize;
    const eng::Screen& screen = eng::Application::Get().GetScreen();
    const float h = static_cast<float>(screen.Height());
    const bool portrait = screen.Height() >= screen.Width();
    const float safeBottom = screen.SafeArea().y;
    m_inset = Inset(keepClearOfBanner ? adsize : 0.0f, h, safeBottom, portrait);
    eng::RectTransform* rt = GetGameObject()->Transform();
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetPivot({0.5f, 0.0f});
    rt->SetAnchoredPosition({0.0f, m_inset});
    // The pivot is at the bottom, so shrinking by the same amount as the lift keeps the top edge
    // in place.
    rt->SetSizeDelta({0.0f, -m_inset});
}
