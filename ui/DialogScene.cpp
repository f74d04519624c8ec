#include "ui/DialogScene.h"

#include "ui/GUIDialogBase.h"
#include "ui/UIManager.h"
#include "ui/screens/DeveloperOpener.h"
#include "ui/screens/DeveloperTemplate.h"
#include "ui/screens/ScreenTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kDialogSortingOrder = 100;
constexpr int kInputBlockerSortingOrder = 1000;
// The developer panel lies over every other dialog but the message box.
constexpr int kDeveloperLayer = 9;

// One screen's scene values: its id and template, its layer among the dialogs, and how it comes
// and goes. Screens whose template is still to come are listed too, so opening them is safe.
struct DialogSetup {
    GameScreen id;
    int layer;
    enum class Look { PopIn, SlideUp, Fade } look;
};

constexpr DialogSetup kDialogs[] = {
    // Home lies under every other dialog: the screens it opens come in front of it.
    {GameScreen::Home, 0, DialogSetup::Look::Fade},
    {GameScreen::Menu, 1, DialogSetup::Look::SlideUp},
    {GameScreen::GameMode, 2, DialogSetup::Look::PopIn},
    // The daily screen opens from the new-game chooser and draws above it.
    {GameScreen::DailyChallenge, 3, DialogSetup::Look::Fade},
    {GameScreen::Themes, 2, DialogSetup::Look::Fade},
    {GameScreen::Statistic, 2, DialogSetup::Look::Fade},
    {GameScreen::Leaderboard, 2, DialogSetup::Look::Fade},
    {GameScreen::Settings, 3, DialogSetup::Look::PopIn},
    {GameScreen::Tutorial, 3, DialogSetup::Look::Fade},
    {GameScreen::Languages, 3, DialogSetup::Look::PopIn},
    {GameScreen::Result, 4, DialogSetup::Look::PopIn},
    // The profile opens from the result dialog and draws above it.
    {GameScreen::Profiles, 5, DialogSetup::Look::Fade},
    // The rating prompt may come over any screen the deal's end leaves open.
    {GameScreen::Rating, 6, DialogSetup::Look::PopIn},
    {GameScreen::PopUp, 10, DialogSetup::Look::PopIn},
};

void ApplyLook(GUIDialogBase& dialog, DialogSetup::Look look) {
    switch (look) {
    case DialogSetup::Look::PopIn:
        // A quick grow with a slight overshoot, and a shorter shrink and fade away.
        dialog.scaleShow = {true, 0.85f, 1.0f, 0.22f, eng::Ease::OutBack};
        dialog.fadeShow = {true, eng::Ease::OutQuad, 0.16f};
        dialog.scaleHide = {true, 0.85f, 0.92f, 0.14f, eng::Ease::InQuad};
        dialog.fadeHide = {true, eng::Ease::InQuad, 0.14f};
        break;
    case DialogSetup::Look::SlideUp:
        dialog.moveShow = {EAnimationMove::InBot, eng::Ease::OutCubic, 0.28f};
        dialog.moveHide = {EAnimationMove::OutBot, eng::Ease::InCubic, 0.2f};
        break;
    case DialogSetup::Look::Fade:
        dialog.fadeShow = {true, eng::Ease::OutQuad, 0.2f};
        dialog.fadeHide = {true, eng::Ease::InQuad, 0.15f};
        break;
    }
}

void AddDialog(eng::GameObject* root, const DialogSetup& setup) {
    eng::GameObject* go = eng::GameObject::Create(GameScreenName(setup.id) + "Dialog", root);
    go->Transform()->StretchToParent();
    auto* dialog = go->AddComponent<GUIDialogBase>();
    dialog->dialogName = setup.id;
    dialog->dialogPrefab = GameScreenName(setup.id);
    dialog->layer = setup.layer;
    dialog->isFullScreen = true;
    ApplyLook(*dialog, setup.look);
}

// With --developer only: the panel's dialog and template, and its opener (a small button placed
// by DeveloperOpener, and the F12 key).
void BuildDeveloperAccess(eng::GameObject* root) {
    eng::Templates::Register("Dialogs/Developer", BuildDeveloperTemplate);
    AddDialog(root, {GameScreen::Developer, kDeveloperLayer, DialogSetup::Look::Fade});

    eng::GameObject* go = eng::GameObject::Create("DeveloperButton", root);
    eng::RectTransform* t = go->Transform();
    t->SetSizeDelta({120.0f, 72.0f});
    auto* image = go->AddComponent<eng::Image>();
    image->SetColor({0.75f, 0.1f, 0.45f, 0.85f});
    auto* opener = go->AddComponent<DeveloperOpener>();
    auto* button = go->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    button->OnClick().Subscribe([opener] { opener->Toggle(); }, opener);
    eng::GameObject* label = eng::GameObject::Create("Text", go);
    label->Transform()->StretchToParent();
    auto* text = label->AddComponent<eng::Text>();
    text->SetText("DEV");
    text->SetFontSize(30.0f);
    text->SetBold(true);
    text->SetColor(eng::Color::White());
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
}

} // namespace

void BuildDialogs(eng::Scene&) {
    RegisterScreenTemplates();

    eng::GameObject* root = eng::GameObject::Create("UIRoot");
    root->SetSortingOrder(kDialogSortingOrder);
    auto* canvas = root->AddComponent<eng::Canvas>();
    auto* manager = root->AddComponent<UIManager>();
    manager->UICanvasScaler = canvas;

    for (const DialogSetup& setup : kDialogs) AddDialog(root, setup);

    if (DeveloperOpener::Enabled) BuildDeveloperAccess(root);

    // A dim veil in front of the dialogs while something loads; off until asked for.
    eng::GameObject* loading = eng::GameObject::Create("Loading", root);
    loading->Transform()->StretchToParent();
    loading->AddComponent<eng::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.45f});
    loading->SetActive(false);
    manager->loading = loading;

    manager->DisableInput = eng::InputBlocker::Create("DisableInput", kInputBlockerSortingOrder, false);
}
