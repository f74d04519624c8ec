/*
 * Lays out the settings dialog from top to bottom and connects its controls to a SettingUI on the
 * root. Two small tables pair each switch and link button with the member function it calls, and
 * the switches also with the field that keeps the toggle. A running y carries the position from
 * one section to the next, so adding a row moves everything below it. Orientation clicks are not
 * bound here: the group is handed to SettingUI, which subscribes to it.
 */
#include "ui/screens/SettingTemplate.h"

#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/Xlabel.h"
#include "ui/screens/ScreenWidgets.h"
#include "ui/screens/SettingUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace ScreenWidgets;

namespace {
constexpr eng::Vector2 kPanel{940.0f, 1280.0f};
constexpr float kRowWidth = 800.0f;
// One unit more than MinTouchSide, so neighbouring rows do not overlap.
constexpr float kRowStep = 121.0f;
constexpr eng::Vector2 kChoice{262.0f, 124.0f};
constexpr eng::Vector2 kLinkButton{270.0f, 130.0f};
} // namespace

void BuildSettingTemplate(eng::GameObject& root) {
    eng::GameObject* panel = BuildDialogFrame(root, GameScreen::Settings, kPanel, "Setting_Title");
    auto* settings = root.AddComponent<SettingUI>();
    settings->gameScreen = GameScreen::Settings;
    const float top = kPanel.y * 0.5f;

    struct Row {
        const char* name;
        const char* key;
        // A pointer to member lets one loop fill a different SettingUI field for each row.
        eng::Ref<HToggle> SettingUI::*field;
        void (SettingUI::*action)();
    };
    const Row rows[] = {
        {"toggleSound", "Setting_Sound", &SettingUI::soundHtoggle, &SettingUI::soundHtoggleClickAction},
        {"toggleNotification", "Setting_Notification", &SettingUI::notiHtoggle, &SettingUI::notiHToggleClickAction},
        {"toggleLeftHand", "Setting_LeftHand", &SettingUI::layoutHtoggle, &SettingUI::layoutHToggleClickAction},
        {"toggleAskNewDeal", "Setting_AskNewDeal", &SettingUI::askNewDealHtoggle,
         &SettingUI::askNewDealHToggleClickAction},
        {"toggleExactHint", "Setting_ExactHint", &SettingUI::exactHintHtoggle, &SettingUI::exactHintHToggleClickAction},
        {"toggleWinnable", "Setting_WinnableIndicator", &SettingUI::winnableHtoggle,
         &SettingUI::winnableHToggleClickAction},
    };
    // The panel's top is at 640, so the rows sit at 435, 314, 193, 72, -49 and -170, and y leaves
    // the loop at -291.
    float y = top - 205.0f;
    for (const Row& row : rows) {
        HToggle* toggle = AddSwitchRow(panel, row.name, row.key, kRowWidth, {0.0f, y});
        settings->*row.field = toggle;
        // AddSwitchRow puts the button on the toggle's own object, so this lookup finds it.
        // `settings` is also passed as the subscription's owner.
        toggle->GetGameObject()->GetComponent<eng::Button>()->OnClick().Subscribe(
            [settings, action = row.action] { (settings->*action)(); }, settings);
        y -= kRowStep;
    }

    AddCaption(panel, "txtOrientation", "Setting_Orientation", {kRowWidth, 64.0f}, {0.0f, y + 8.0f}, 44.0f, true);
    y -= 86.0f;
    auto* group = panel->AddComponent<HToggleGroup>();
    // The order must match kOrientationCodes in SettingUI.cpp, because the index in this list
    // selects the stored code.
    group->hToggles = {AddChoice(panel, "togglePortrait", "Setting_Portrait", kChoice, {-270.0f, y}),
                       AddChoice(panel, "toggleLandscape", "Setting_Landscape", kChoice, {0.0f, y}),
                       AddChoice(panel, "toggleAuto", "Setting_AutoRotate", kChoice, {270.0f, y})};
    settings->orientationHtoggleGroup = group;

    // This brings y to -527. The 130-high buttons then end at -592, 48 units above the panel's
    // bottom edge at -640.
    y -= 150.0f;
    struct Link {
        const char* name;
        const char* key;
        void (SettingUI::*action)();
    };
    const Link links[] = {{"btnRateUs", "Setting_RateUs", &SettingUI::OnBntRateUSClick},
                          {"btnMoreGame", "Setting_MoreGames", &SettingUI::OnBntMoreGameClick},
                          {"btnLogin", "Setting_Login", &SettingUI::OnBntLoginClick}};
    float x = -285.0f;
    for (const Link& link : links) {
        Xlabel* label = nullptr;
        eng::Button* button =
            AddButton(panel, link.name, "button_light", kButtonLightPlain, kInk, kLinkButton, {x, y}, &label);
        label->SetKey(link.key);
        label->GetGameObject()->GetComponent<eng::Text>()->SetFontSize(40.0f);
        button->OnClick().Subscribe([settings, action = link.action] { (settings->*action)(); }, settings);
        x += 285.0f;
    }
}
