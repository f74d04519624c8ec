/*
 * Turns the stored orientation choice into a screen lock and the IsPortrait flag, and has layouts
 * refit when it changes. A request on the hub runs OnOrientationChanges: a fixed choice sets lock
 * and flag and announces at once, while the automatic one only unlocks the screen and leaves the
 * reading to Update. UIMatchHeightHelper refits on that announcement and reads IsPortrait, so the
 * flag has to be set before it is raised.
 */
#include "presentation/OrientationManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "ui/HEventSystem.h"
#include "util/GameObjectUtils.h"
#include "util/GameSession.h"

void OrientationManager::Awake() {
    HEventSystem::Instance()->OnOrientationChanges.Subscribe([this] { OnOrientationChanges(); }, this);
}

void OrientationManager::OnDestroy() {
    if (auto* hub = HEventSystem::Instance()) hub->UnsubscribeAll(this);
}

// Looked up afresh on each call, so a session that was replaced is not used through an old
// pointer.
GameSession* OrientationManager::States() {
    gameStates = GameSession::Find();
    return gameStates;
}

int OrientationManager::OrientationCode(const eng::Screen& screen) {
    return screen.Orientation() == eng::ScreenOrientation::Portrait ? kPortrait : kLandscapeLeft;
}

int OrientationManager::DeviceOrientation() const {
    if (deviceOrientation) return deviceOrientation();
    return OrientationCode(eng::Application::Get().GetScreen());
}

void OrientationManager::Announce() { HEventSystem::Instance()->OnOrientationHaveChanged.Raise(); }

void OrientationManager::OnOrientationChanges() {
    eng::Application& app = eng::Application::Get();
    eng::Screen& screen = app.GetScreen();
    GameSession* states = States();
    int pick = kPortrait;
    if (states) {
        pick = states->Profile().setting.OrientationPick;
    } else {
        eng::Log::Warning("Orientation: no game state to read the choice from; using portrait");
    }
    switch (pick) {
    case kPortrait:
        screen.SetOrientationLock(eng::OrientationLock::Portrait);
        IsPortrait = true;
        break;
    case kLandscapeLeft:
        screen.SetOrientationLock(eng::OrientationLock::Landscape);
        IsPortrait = false;
        break;
    case kAutoRotation:
        // Makes Update announce its first reading even when it equals the last known orientation.
        // The return below skips the announcement here, as IsPortrait is not yet known.
        isRecheckRotation = false;
        screen.SetOrientationLock(eng::OrientationLock::Auto);
        m_autoEnteredFrame = app.GetTime().FrameCount();
        return;
    default:
        // Not a choice the settings offer: the screen and the layout stay as they are.
        eng::Log::Warning("Orientation: unknown choice {}; the screen keeps its orientation", pick);
        break;
    }
    currentDeviceOrientation = DeviceOrientation();
    Announce();
}

void OrientationManager::Update() {
    GameSession* states = States();
    if (!states || !states->IsProfileRead()) return;
    if (states->Profile().setting.OrientationPick != kAutoRotation) return;
    eng::Application& app = eng::Application::Get();
    // The first reading waits for the frame after the choice.
    if (!isRecheckRotation && app.GetTime().FrameCount() == m_autoEnteredFrame) return;
    const int now = DeviceOrientation();
    // Entering automatic mode with 3 stored and 3 read still announces once; after that 3 is
    // silent until the reading changes, say to 1.
    if (now == currentDeviceOrientation && isRecheckRotation) return;
    isRecheckRotation = true;
    currentDeviceOrientation = now;
    // Any other code, such as undetermined, keeps the current layout but is still remembered and
    // announced.
    if (now == kPortrait || now == kPortraitUpsideDown) IsPortrait = true;
    else if (now == kLandscapeLeft || now == kLandscapeRight) IsPortrait = false;
    Announce();
}

// Changes only the lock: IsPortrait stays as it is and nothing is announced.
void OrientationManager::ChangePortrait() {
    eng::Application::Get().GetScreen().SetOrientationLock(eng::OrientationLock::Portrait);
}

void OrientationManager::ChangeLandScape() {
    eng::Application::Get().GetScreen().SetOrientationLock(eng::OrientationLock::Landscape);
}

// --- UIMatchHeightHelper -------------------------------------------------------------------------

void UIMatchHeightHelper::Awake() {
    // Taken before the first Refit, so each fit starts from the object's own scale and repeated
    // shrinking does not add up.
    baseScale = GetTransform()->LocalScale();
    auto* hub = HEventSystem::Instance();
    hub->OnResolutionChange.Subscribe([this] { OnResolutionChange(); }, this);
    hub->OnOrientationHaveChanged.Subscribe([this] { OnOrientationHaveChanged(); }, this);
}

void UIMatchHeightHelper::Start() { Refit(); }

void UIMatchHeightHelper::OnDestroy() {
    if (auto* hub = HEventSystem::Instance()) hub->UnsubscribeAll(this);
}

void UIMatchHeightHelper::OnResolutionChange() { Refit(); }
void UIMatchHeightHelper::OnOrientationHaveChanged() { Refit(); }

void UIMatchHeightHelper::Refit() {
    const float aspect = GameObjectUtils::CameraAspect();
    const bool portrait = OrientationManager::Instance()->IsPortrait;
    if (portrait && aspect < kReferenceAspect) {
        // A 9:20 screen has an aspect of 0.45, and 0.45 / 0.5625 scales the object to 0.8 of its
        // base.
        GetTransform()->SetLocalScale(baseScale * (aspect / kReferenceAspect));
    } else {
        GetTransform()->SetLocalScale(baseScale);
    }
}
