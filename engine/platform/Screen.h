#pragma once
// The screen of one application: size in pixels, orientation and its lock, safe area and dpi.
// The platform (or a test host) sets the size; listeners hear about every change.
#include "engine/core/Rect.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

enum class ScreenOrientation { Portrait, Landscape };
enum class OrientationLock { Auto, Portrait, Landscape };

class Screen {
public:
    using Listener = std::function<void(const Screen&)>;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float Dpi() const { return m_dpi; }
    // Portrait when taller than wide (a square counts as portrait).
    ScreenOrientation Orientation() const {
        return m_width > m_height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
    }
    // The part of the screen free of notches and system bars (world space, y up).
    Rect SafeArea() const { return m_hasSafeArea ? m_safeArea : Rect(0, 0, float(m_width), float(m_height)); }

    OrientationLock GetOrientationLock() const { return m_lock; }
    // On a desktop the window is turned to match a lock (the platform listens).
    void SetOrientationLock(OrientationLock lock);

    void SetSize(int width, int height);
    void SetDpi(float dpi) { m_dpi = dpi > 0.0f ? dpi : 96.0f; }
    void SetSafeArea(Rect area) { m_safeArea = area; m_hasSafeArea = true; }
    void ClearSafeArea() { m_hasSafeArea = false; }

    std::uint64_t AddListener(Listener listener);
    void RemoveListener(std::uint64_t id);

private:
    void Notify();
    int m_width = 1080;
    int m_height = 1920;
    float m_dpi = 96.0f;
    Rect m_safeArea{};
    bool m_hasSafeArea = false;
    OrientationLock m_lock = OrientationLock::Auto;
    std::vector<std::pair<std::uint64_t, Listener>> m_listeners;
    std::uint64_t m_nextId = 1;
};

} // namespace eng
