/*
 * Measures the screen through the running application and keeps the results in two static caches,
 * both independent of orientation. The aspect can be reset alone, while the size is kept until
 * ResetForTests.
 */
#include "util/GameObjectUtils.h"

#include "engine/core/Application.h"

#include <utility>

float GameObjectUtils::cameraAspect = -1.0f;
std::pair<float, float> GameObjectUtils::_ScreenSize{0.0f, 0.0f};

namespace {
std::pair<float, float> CurrentScreenPixels() {
    eng::Application* app = eng::Application::Current();
    if (!app) return {0.0f, 0.0f};
    return {static_cast<float>(app->GetScreen().Width()), static_cast<float>(app->GetScreen().Height())};
}
} // namespace

float GameObjectUtils::CameraAspect() {
    // -1 marks "not measured", which no real ratio can equal.
    if (cameraAspect == -1.0f) {
        const auto [w, h] = CurrentScreenPixels();
        // The camera shows the whole screen; an empty screen (no window yet) counts as square
        // so callers never divide by zero.
        float aspect = (w > 0.0f && h > 0.0f) ? w / h : 1.0f;
        // Turned over when wide: 1080 x 2400 and 2400 x 1080 both give 0.45.
        if (aspect > 1.0f) aspect = 1.0f / aspect;
        cameraAspect = aspect;
    }
    return cameraAspect;
}

void GameObjectUtils::ResetCameraAspect() { cameraAspect = -1.0f; }

std::pair<float, float> GameObjectUtils::ScreenSize() {
    // A squared length near zero means no size yet, so a 0 x 0 result is measured again at the
    // next call.
    if (_ScreenSize.first * _ScreenSize.first + _ScreenSize.second * _ScreenSize.second < 1e-10f) {
        auto [w, h] = CurrentScreenPixels();
        if (w > h) std::swap(w, h);
        _ScreenSize = {w, h};
    }
    return _ScreenSize;
}

eng::Routine GameObjectUtils::_DoActionDelayTime(float time, std::function<void()> action) {
    co_await eng::WaitSeconds(time);
    if (action) action();
}

void GameObjectUtils::ResetForTests() {
    cameraAspect = -1.0f;
    _ScreenSize = {0.0f, 0.0f};
}
