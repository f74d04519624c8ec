/*
 * Builds the chooser's dialog from code and wires it to a GameModeUI on the root. The component is
 * added before the widgets, because its fields are filled as they are made and the button
 * callbacks hold its pointer.
 */
#include "ui/screens/GameModeTemplate.h"

#include "assets/GameArt.h"
#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/Xlabel.h"
#include "ui/UIManager.h"
#include "ui/screens/GameModeUI.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace ScreenWidgets;

namespace {
constexpr eng::Vector2 kPanel{920.0f, 1180.0f};
constexpr eng::Vector2 kChoice{380.0f, 124.0f};
constexpr eng::Vector2 kDealButton{720.0f, 128.0f};
constexpr float kDealStep = 150.0f;
} // namespace

void BuildGameModeTemplate(eng::GameObject& root) {
    eng::GameObject* panel = BuildDialogFrame(root, GameScreen::GameMode, kPanel, "Gamemode_Title");
    auto* chooser = root.AddComponent<GameModeUI>();
    chooser->gameScreen = GameScreen::GameMode;

    // Heights are counted from the panel's middle: top is 590, so the caption sits at 390.
    const float top = kPanel.y * 0.5f;
    chooser->drawText = AddCaption(panel, "txtDraw", "Gamemode_Draw1", {800.0f, 70.0f}, {0.0f, top - 200.0f}, 44.0f);
    auto* group = panel->AddComponent<HToggleGroup>();
    // The order matters: the index in this list reaches GameModeUI as the draw choice, 0 for draw
    // one.
    group->hToggles = {AddChoice(panel, "toggleDraw1", "Gameplay_Draw1", kChoice, {-200.0f, top - 310.0f}),
                       AddChoice(panel, "toggleDraw3", "Gameplay_Draw3", kChoice, {200.0f, top - 310.0f})};
    chooser->drawHtoggleGroup = group;

    struct Entry {
        const char* name;
        const char* icon;
        const char* key;
        bool primary;
        void (GameModeUI::*action)();
    };
    const Entry entries[] = {
        {"btnRandom", "icon_newgame", "Gamemode_Random", true, &GameModeUI::OnRandomDealClick},
        {"btnWinning", "icon_star", "Gamemode_Winning", true, &GameModeUI::OnWinningDealClick},
        {"btnVegas", "icon_trophy", "Gamemode_Vegas", true, &GameModeUI::OnVegasDealClick},
        {"btnDaily", "icon_daily", "Daily_Title", false, &GameModeUI::OnDailyDealClick},
        {"btnReplay", "icon_undo", "Result_Replay", true, &GameModeUI::OnReplayDealClick},
    };
    // The buttons stand at 120, -30, -180, -330 and -480. They are 128 high, so a step of 150
    // leaves gaps of 22, and the last one ends at -544, inside the panel's edge at -590.
    float y = top - 470.0f;
    for (const Entry& e : entries) {
        eng::Button* button = AddIconButton(panel, e.name, e.icon, e.key, kDealButton, {0.0f, y}, e.primary);
        // The member pointer is copied into the callback, as the table of entries is gone once
        // this function returns.
        button->OnClick().Subscribe([chooser, action = e.action] { (chooser->*action)(); }, chooser);
        if (e.action == &GameModeUI::OnReplayDealClick) {
            chooser->ReplayBnt = button;
            chooser->ReplayBntImage = button->GetGameObject()->GetComponent<eng::Image>();
            chooser->ReplayBntText = button->GetGameObject()->FindChild("Text")->GetComponent<eng::Text>();
        }
        y -= kDealStep;
    }
    // Enabled look first, disabled look second: OnBeginShow picks by that index.
    chooser->ButtonSprites = {GameArt::UiSprite(UIManager::CurrentTheme(), "button"),
                              GameArt::UiSprite(UIManager::CurrentTheme(), "button_light")};
}
