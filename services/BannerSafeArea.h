#pragma once
// Keeps a screen region clear of the banner: in portrait its bottom edge is raised by the banner's
// room (pixels scaled to the 1920-high reference canvas) plus the screen's safe-area inset; in
// landscape only by the inset. A minimised window (an empty screen) changes nothing.
#include "engine/scene/Component.h"

class BannerSafeArea : public eng::Component {
public:
    // False on the banner's own holder: then only the safe-area inset applies, keeping the banner
    // inside the safe area.
    bool keepClearOfBanner = true;

    // Bottom inset in reference units for a banner of `adsize` pixels; 0 for an empty screen.
    static float Inset(float adsize, float screenHeight, float safeBottom, bool portrait);
    void ApplySize(float adsize);
    float CurrentInset() const { return m_inset; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    float m_adsize = 0.0f;
    float m_inset = 0.0f;
    bool m_subscribed = false;
};
