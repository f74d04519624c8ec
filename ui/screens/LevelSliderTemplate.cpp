/*
 * Assembles the level bar widget and stores its parts in a LevelSliderView, which later fills in
 * texts, sprite and amounts. The avatar square is the root, and the three rows are placed relative
 * to its centre. The positions here are the portrait ones;
 * LevelSliderView::OnOrientationHaveChanged sets the same rows again from its own table, so the
 * two sets of numbers must be changed together.
 */
#include "ui/screens/LevelSliderTemplate.h"

#include "ui/screens/LevelSliderView.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace ScreenWidgets;

namespace {

constexpr float kAvatarSide = 200.0f;
constexpr eng::Vector2 kRowSize{560.0f, 64.0f};
const eng::Color kGold{0.95f, 0.72f, 0.2f, 1.0f};
const eng::Color kAmber{0.8f, 0.5f, 0.04f, 1.0f};
const eng::Color kBarBack{0.16f, 0.17f, 0.2f, 0.14f};
const eng::Color kDot{0.9f, 0.2f, 0.2f, 1.0f};

eng::Text* AddText(eng::GameObject* go, float size, bool bold, eng::Color colour, eng::TextAnchor align) {
    auto* text = go->AddComponent<eng::Text>();
    text->SetFontSize(size);
    text->SetBold(bold);
    text->SetColor(colour);
    text->SetAlignment(align);
    text->SetWrap(false);
    return text;
}

// Made inactive; LevelSliderView::changeLvTextAnim switches the object off and on to play it. One
// burst is 18 particles that live at most 0.8 s, under the limit of 32.
eng::GameObject* LevelUpBurst(eng::GameObject* parent) {
    eng::GameObject* go = Child(parent, "LvUpFx", {0.0f, 0.0f}, {0.0f, 0.0f});
    eng::ParticleSettings s;
    s.burstCount = 18;
    s.lifetimeMin = 0.45f;
    s.lifetimeMax = 0.8f;
    s.speedMin = 160.0f;
    s.speedMax = 320.0f;
    s.gravity = {0.0f, -300.0f};
    s.drag = 1.5f;
    s.startColor = kGold;
    s.endColor = {1.0f, 0.95f, 0.6f, 0.0f};
    s.startSize = 16.0f;
    s.endSize = 4.0f;
    s.maxParticles = 32;
    go->AddComponent<eng::ParticleEmitter>(s);
    go->SetActive(false);
    return go;
}

} // namespace

LevelSliderView* BuildLevelSlider(eng::GameObject* parent, eng::Vector2 at, std::function<void()> onAvatar) {
    eng::GameObject* root = Child(parent, "LevelSlider", {kAvatarSide, kAvatarSide}, at);
    auto* view = root->AddComponent<LevelSliderView>();

    eng::GameObject* ring = Child(root, "AvatarButton", {kAvatarSide, kAvatarSide}, {0.0f, 0.0f});
    eng::Image* ringImage = AddPanelImage(ring, "button_round", kGold);
    ringImage->SetType(eng::Image::Type::Simple);
    ringImage->SetColor(kGold);
    eng::GameObject* face = Child(ring, "Avatar", {kAvatarSide - 20.0f, kAvatarSide - 20.0f}, {0.0f, 0.0f});
    view->AvatarImage = face->AddComponent<eng::Image>();
    view->AvatarImage->SetPreserveAspect(true);
    // The face covers most of the ring, so it must not take the press meant for the ring's button.
    view->AvatarImage->SetRaycastTarget(false);
    // Without a callback no button is made, and the ring stops taking raycasts so that it does not
    // catch presses for nothing.
    if (onAvatar) {
        auto* button = ring->AddComponent<eng::Button>();
        button->SetTargetGraphic(ringImage);
        button->OnClick().Subscribe(std::move(onAvatar));
    } else {
        ringImage->SetRaycastTarget(false);
    }
    // Covers 48 to 96 on both axes, the upper right corner of the avatar square, whose edge is at
    // 100. It stays hidden until a level pop finds the profile flag set.
    eng::GameObject* dot = Child(ring, "AvatarNoti", {48.0f, 48.0f}, {72.0f, 72.0f});
    eng::Image* dotImage = AddPanelImage(dot, "badge", kDot);
    dotImage->SetType(eng::Image::Type::Simple);
    dotImage->SetColor(kDot);
    dotImage->SetRaycastTarget(false);
    dot->SetActive(false);
    view->AvatarNoti = dot;

    // A 560 wide row centred at 430 starts at 150, which is 50 clear of the avatar's edge. Rows
    // are 75 apart and 64 high.
    eng::GameObject* levelRow = Child(root, "LevelRow", kRowSize, {430.0f, 75.0f});
    view->LevelTextRect = levelRow->Transform();
    eng::GameObject* lv = Child(levelRow, "LevelText", {150.0f, kRowSize.y}, {-205.0f, 0.0f});
    view->lvText = AddText(lv, 44.0f, true, kAmber, eng::TextAnchor::MiddleLeft);
    view->lvUpFx = LevelUpBurst(lv);
    // The bar starts at -130, exactly where the level text's box ends.
    eng::GameObject* bar = Child(levelRow, "Bar", {430.0f, 44.0f}, {85.0f, 0.0f});
    // Plain boxes: the bar is a flat track with a gold fill growing from the left.
    eng::Image* back = bar->AddComponent<eng::Image>();
    back->SetColor(kBarBack);
    back->SetRaycastTarget(false);
    // The fill must stay a direct child of the bar: the view has no pointer to the bar and moves
    // it through the fill image's parent.
    eng::GameObject* fill = Child(bar, "Fill", {0.0f, 0.0f}, {0.0f, 0.0f});
    fill->Transform()->StretchToParent();
    view->fillImage = fill->AddComponent<eng::Image>();
    view->fillImage->SetType(eng::Image::Type::Filled);
    view->fillImage->SetFillMethod(eng::Image::FillMethod::Horizontal);
    view->fillImage->SetColor(kGold);
    view->fillImage->SetRaycastTarget(false);
    view->fillImage->SetFillAmount(0.0f);
    // Added after the fill, as its sibling, so the text's width does not depend on the fill
    // amount.
    eng::GameObject* exp = Child(bar, "ExpText", {0.0f, 0.0f}, {0.0f, 0.0f});
    exp->Transform()->StretchToParent();
    view->expText = AddText(exp, 30.0f, true, kInk, eng::TextAnchor::MiddleCenter);

    eng::GameObject* nameRow = Child(root, "NameRow", kRowSize, {430.0f, 0.0f});
    view->NameTextRect = nameRow->Transform();
    eng::GameObject* name = Child(nameRow, "UserName", kRowSize, {0.0f, 0.0f});
    view->userNameText = AddText(name, 50.0f, true, kInk, eng::TextAnchor::MiddleLeft);

    eng::GameObject* titleRow = Child(root, "TitleRow", kRowSize, {430.0f, -75.0f});
    view->TitleTextRect = titleRow->Transform();
    eng::GameObject* title = Child(titleRow, "Title", kRowSize, {0.0f, 0.0f});
    view->TitleText = AddText(title, 40.0f, false, kSoftInk, eng::TextAnchor::MiddleLeft);
    return view;
}
