/*
 * Toggles the developer dialog on F12 and keeps the button placed to suit the orientation. Awake
 * places it once and subscribes Place to orientation changes under this object; OnDestroy drops
 * that subscription.
 */
#include "ui/screens/DeveloperOpener.h"

#include "presentation/OrientationManager.h"
#include "ui/HEventSystem.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/platform/InputEvent.h"
#include "engine/scene/GameObject.h"

bool DeveloperOpener::Enabled = false;

void DeveloperOpener::Awake() {
    HEventSystem::Instance()->OnOrientationHaveChanged.Subscribe([this] { Place(); }, this);
    Place();
}

void DeveloperOpener::OnDestroy() {
    // At shutdown the application may already be gone, and then the event system is not asked for.
    if (eng::Application::Current()) HEventSystem::Instance()->UnsubscribeAll(this);
}

void DeveloperOpener::Place() {
    const OrientationManager* orientation = Existing<OrientationManager>();
    const bool portrait = orientation ? orientation->IsPortrait
                                      : eng::Application::Get().GetScreen().Orientation() == eng::ScreenOrientation::Portrait;
    eng::RectTransform* t = GetGameObject()->Transform();
    // Portrait hangs the button from the top centre, 180 units to the right; landscape hangs it
    // from the top right corner, 78 units in.
    const float anchorX = portrait ? 0.5f : 1.0f;
    t->SetAnchors({anchorX, 1.0f}, {anchorX, 1.0f});
    t->SetPivot({0.5f, 1.0f});
    t->SetAnchoredPosition(portrait ? eng::Vector2{180.0f, -210.0f} : eng::Vector2{-78.0f, -470.0f});
}

void DeveloperOpener::Toggle() {
    UIManager* ui = Existing<UIManager>();
    if (!ui) return;
    if (ui->IsActiveDialog(GameScreen::Developer))
        ui->HideDialog(GameScreen::Developer);
    else
        ui->ShowDialog(GameScreen::Developer);
}

void DeveloperOpener::Update() {
    for (const eng::InputEvent& e : eng::Application::Get().GetInput().FrameEvents()) {
        if (e.type == eng::InputEventType::Key && e.key == kKey) {
            Toggle();
            // One toggle per frame: a second F12 event in the same frame would undo the first.
            return;
        }
    }
}
