#pragma once
// Applies the player's orientation choice and announces every change of layout on the hub
// (OnOrientationHaveChanged). IsPortrait is what every layout reads.
//
// Choices (Setting::OrientationPick): 1 portrait and 3 landscape lock the screen and announce
// once; 5 follows the device: from the next frame on, every change of the device's orientation is
// announced once. On a desktop window the device orientation is the window's shape (taller than
// wide, or square: portrait), so turning a window wide in automatic mode re-lays the game.
#include "engine/scene/Ref.h"
#include "util/LayoutOrientation.h"
#include "util/MonoSingleton.h"

#include <cstdint>
#include <functional>

namespace eng {
class Screen;
}
class GameSession;

class OrientationManager : public MonoSingleton<OrientationManager>, public LayoutOrientation {
public:
    // The platform's screen-orientation codes.
    static constexpr int kUndetermined = 0;
    static constexpr int kPortrait = 1;
    static constexpr int kPortraitUpsideDown = 2;
    static constexpr int kLandscapeLeft = 3;
    static constexpr int kLandscapeRight = 4;
    static constexpr int kAutoRotation = 5;

    bool isRecheckRotation = false;
    int currentDeviceOrientation = kLandscapeLeft;
    GameSession* gameStates = nullptr; // taken from the scene when needed
    bool IsPortrait = true;
    bool IsPortraitLayout() const override { return IsPortrait; }

    // The device's orientation code now. Defaults to the screen's shape (1 or 3); a test or a
    // platform with more to tell (upside down, face up) can replace it.
    std::function<int()> deviceOrientation;

    void OnOrientationChanges();
    // Automatic rotation among the two portrait (or the two landscape) orientations only.
    void ChangePortrait();
    void ChangeLandScape();

    static int OrientationCode(const eng::Screen& screen);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    GameSession* States();
    int DeviceOrientation() const;
    void Announce();
    std::uint64_t m_autoEnteredFrame = 0; // the frame automatic mode was entered: no reading then
};

// Shrinks its object on portrait screens narrower than 9:16 (by aspect / 0.5625), so a piece
// laid out for 9:16 still fits; on wider screens and in landscape the object keeps its own scale.
class UIMatchHeightHelper : public eng::Component {
public:
    static constexpr float kReferenceAspect = 0.5625f;
    eng::Vector3 baseScale{1, 1, 1};

    void OnResolutionChange();
    void OnOrientationHaveChanged();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refit();
};
