/*
 * Builds the hint frame as two objects and keeps it over whatever follow points to. The parent
 * carries the behaviour and the canvas group, while the child draws the picture, so the child can
 * be resized without moving the point that tracks the target. Create leaves the frame switched
 * off; the caller activates it and sets follow. Presses and layout events only switch the parent
 * off, so the same frame can be shown again.
 */
#include "presentation/Glow.h"

#include "assets/GameArt.h"
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/HEventSystem.h"

eng::GameObject* Glow::Create(eng::GameObject* parent, float width, float height) {
    eng::GameObject* go = eng::GameObject::Create("GlowParent", parent);
    go->Transform()->SetSizeDelta({width, height});
    auto* group = go->AddComponent<eng::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    go->AddComponent<Glow>();
    eng::GameObject* frame = eng::GameObject::Create("Glow", go);
    eng::RectTransform* rt = frame->Transform();
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({width, height});
    // With the pivot on the top edge, lifting by half the height centres the picture on the
    // parent: at height 200 the top is at +100 and the bottom at -100.
    rt->SetAnchoredPosition({0.0f, height * 0.5f});
    auto* image = frame->AddComponent<eng::Image>();
    image->SetSprite(GameArt::UiSprite(0, "hint_frame"));
    image->SetType(eng::Image::Type::Sliced);
    image->SetRaycastTarget(false);
    go->SetActive(false);
    return go;
}

void Glow::Awake() {
    HEventSystem* hub = HEventSystem::Instance();
    hub->OnOrientationHaveChanged.Subscribe([this] { GetGameObject()->SetActive(false); }, this);
    hub->OnResolutionChange.Subscribe([this] { GetGameObject()->SetActive(false); }, this);
}

void Glow::OnDestroy() {
    if (eng::Application::Current()) HEventSystem::Instance()->UnsubscribeAll(this);
}

void Glow::Update() {
    for (const eng::InputEvent& e : eng::Application::Get().GetInput().FrameEvents()) {
        if (e.type == eng::InputEventType::PointerDown || e.type == eng::InputEventType::Back ||
            e.type == eng::InputEventType::Key) {
            GetGameObject()->SetActive(false);
            return;
        }
    }
}

void Glow::LateUpdate() {
    // An empty follow leaves the frame where it last stood.
    if (eng::GameObject* target = follow.Get())
        GetTransform()->SetPosition(target->Transform()->Position());
}
