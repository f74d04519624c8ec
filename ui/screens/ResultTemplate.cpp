/*
 * Builds the result dialog shown after a game: a panel with title and trophy, two confetti
 * emitters, the level bar, a score box with three figures, and the replay and continue buttons.
 * WinUI is added to the root early, and each part is stored in it as it is made, so WinUI can fill
 * in and move the parts later. Clicks go back to WinUI through a checked reference.
 */
#include "ui/screens/ResultTemplate.h"

#include "ui/Xlabel.h"
#include "ui/screens/LevelSliderTemplate.h"
#include "ui/screens/LevelSliderView.h"
#include "ui/screens/ScreenWidgets.h"
#include "ui/screens/WinUI.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace ScreenWidgets;

namespace {

const eng::Color kGold{0.95f, 0.72f, 0.2f, 1.0f};
const eng::Color kScoreBox{0.16f, 0.17f, 0.2f, 0.07f};

// Confetti from a corner of the panel for the first seconds of the dialog.
eng::GameObject* Confetti(eng::GameObject* parent, const char* name, eng::Vector2 anchor, float direction) {
    eng::GameObject* go = Child(parent, name, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Both anchors are the same point, which pins the emitter to a corner: {0, 1} is the panel's
    // top left and {1, 1} its top right.
    go->Transform()->SetAnchors(anchor, anchor);
    eng::ParticleSettings s;
    s.burstCount = 40;
    s.emissionRate = 30.0f;
    s.duration = 1.6f;
    s.lifetimeMin = 1.0f;
    s.lifetimeMax = 1.8f;
    s.speedMin = 420.0f;
    s.speedMax = 820.0f;
    // The callers pass 60 and 120, which mirror each other around 90, so the two sprays lean
    // towards each other.
    s.direction = direction;
    s.spread = 50.0f;
    s.gravity = {0.0f, -700.0f};
    s.drag = 0.6f;
    s.startColor = {1.0f, 0.8f, 0.25f, 1.0f};
    // The alpha of 0 makes a particle fade out over its life instead of vanishing at once.
    s.endColor = {0.95f, 0.3f, 0.35f, 0.0f};
    s.startSize = 20.0f;
    s.endSize = 10.0f;
    // The burst of 40 plus 30 a second over 1.6 seconds comes to about 88 particles, well under
    // this cap.
    s.maxParticles = 160;
    go->AddComponent<eng::ParticleEmitter>(s);
    // Created inactive, so nothing plays just because the dialog was built; the object is returned
    // for WinUI's list of effects.
    go->SetActive(false);
    return go;
}

// A column of the score box: a caption above a big number.
eng::Text* Figure(eng::GameObject* box, const char* name, const char* key, float x, Xlabel** caption = nullptr) {
    // The callers place columns at -280, 0 and 280; at 260 wide they leave gaps of 20 and end at
    // 410, inside the box's half width of 420.
    eng::GameObject* column = Child(box, name, {260.0f, 220.0f}, {x, 0.0f});
    Xlabel* label = AddLabel(Child(column, "Caption", {260.0f, 60.0f}, {0.0f, 55.0f}), 38.0f, false, kSoftInk);
    label->SetKey(key);
    // Optional output: only the score column asks for its caption, which WinUI keeps as
    // ScoreLabel.
    if (caption) *caption = label;
    auto* value = Child(column, "Value", {260.0f, 90.0f}, {0.0f, -25.0f})->AddComponent<eng::Text>();
    value->SetFontSize(70.0f);
    value->SetBold(true);
    value->SetColor(kInk);
    value->SetAlignment(eng::TextAnchor::MiddleCenter);
    // A long number stays on one line instead of breaking inside the column.
    value->SetWrap(false);
    return value;
}

} // namespace

void BuildResultTemplate(eng::GameObject& root) {
    root.Transform()->StretchToParent();
    root.AddComponent<eng::Image>()->SetColor(kBackdrop);
    eng::GameObject* content = Child(&root, "UIContent", {975.0f, 1200.0f}, {0.0f, 0.0f});
    AddPanelImage(content, "panel", kPanelPlain);
    auto* ui = root.AddComponent<WinUI>();
    ui->gameScreen = GameScreen::Result;
    ui->ParentScreen = GameScreen::GamePlay;
    ui->BG = content->Transform();

    // The title, with a trophy standing on the panel's top edge above it (they move together).
    eng::GameObject* title = Child(content, "txtTitle", {800.0f, 110.0f}, {0.0f, 440.0f});
    AddLabel(title, 72.0f, true, kInk)->SetKey("Result_Title");
    ui->TitleRect = title->Transform();
    // As a child of the title its y is relative: 440 + 160 = 600, exactly the top edge of the 1200
    // high panel.
    eng::GameObject* badge = Child(title, "Trophy", {190.0f, 190.0f}, {0.0f, 160.0f});
    eng::Image* disc = AddPanelImage(badge, "button_round", kGold);
    disc->SetType(eng::Image::Type::Simple);
    disc->SetColor(kGold);
    // The trophy is decoration, so neither of its images takes part in raycasts.
    disc->SetRaycastTarget(false);
    eng::Image* cup = AddPanelImage(Child(badge, "Icon", {110.0f, 110.0f}, {0.0f, 0.0f}), "icon_trophy", eng::Color::White());
    cup->SetType(eng::Image::Type::Simple);
    cup->SetColor(eng::Color::White());
    cup->SetRaycastTarget(false);

    ui->WinFxs.push_back(Confetti(content, "ConfettiLeft", {0.0f, 1.0f}, 60.0f));
    ui->WinFxs.push_back(Confetti(content, "ConfettiRight", {1.0f, 1.0f}, 120.0f));

    // The click handlers hold this reference and test it before use, so a click that arrives once
    // the component is gone does nothing.
    eng::Ref<WinUI> self(ui);
    ui->levelSliderView = BuildLevelSlider(content, {-300.0f, 250.0f}, [self] {
        if (self) self->ProfileClick();
    });
    ui->AvatarButtonRect = ui->levelSliderView->GetGameObject()->Transform();

    eng::GameObject* score = Child(content, "Score", {840.0f, 240.0f}, {0.0f, -40.0f});
    eng::Image* scoreBack = AddPanelImage(score, "button_light", kScoreBox);
    scoreBack->SetColor(kScoreBox);
    scoreBack->SetRaycastTarget(false);
    ui->ScoreRect = score->Transform();
    ui->WinTime = Figure(score, "Time", "Result_Time", -280.0f);
    ui->WinStep = Figure(score, "Moves", "Result_Moves", 0.0f);
    ui->WinScore = Figure(score, "Points", "Result_Score", 280.0f, &ui->ScoreLabel);
    ui->bestScoreGo = Child(score, "BestScore", {300.0f, 50.0f}, {280.0f, -130.0f});
    // Hidden from the start, so the mark does not appear unless it is switched on for a result.
    ui->bestScoreGo->SetActive(false);

    eng::GameObject* buttons = Child(content, "Buttons", {840.0f, 150.0f}, {0.0f, -400.0f});
    ui->PlayButtonRect = buttons->Transform();
    ui->ReplayBnt = AddButton(buttons, "btnReplay", "button_light", kButtonLightPlain, kInk, {300.0f, 140.0f},
                              {-265.0f, 0.0f}, nullptr);
    // No label pointer was requested above, so the label is found by the child name "Text"; the
    // result is used unchecked, so that name must match the one AddButton gives.
    ui->ReplayBnt->GetGameObject()->FindChild("Text")->GetComponent<Xlabel>()->SetKey("Replay_Button_Label");
    ui->ReplayBntImage = ui->ReplayBnt->GetGameObject()->GetComponent<eng::Image>();
    // Read after AddButton has set the sprite; both entries begin with the button's own sprite.
    ui->ButtonSprites = {ui->ReplayBntImage->GetSprite(), ui->ReplayBntImage->GetSprite()};
    ui->ReplayBnt->OnClick().Subscribe([self] {
        if (self) self->ReplayClick();
    });
    Xlabel* next = nullptr;
    // Replay spans x -415 to -115 and this wider button -85 to 415, which leaves a gap of 30 and
    // fits the 840 wide row.
    eng::Button* nextButton = AddButton(buttons, "btnContinue", "button", kButtonPlain, eng::Color::White(),
                                        {500.0f, 140.0f}, {165.0f, 0.0f}, &next);
    next->SetKey("Result_Continue");
    nextButton->OnClick().Subscribe([self] {
        if (self) self->ContinueClick();
    });
    // WinUI keeps the game object rather than the button, so it can switch the whole thing on or
    // off.
    ui->nextgameBtGo = nextButton->GetGameObject();
}
