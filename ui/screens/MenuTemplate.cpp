/*
 * Builds the menu dialog under the given root: a backdrop, a full-size content object, and one
 * centred panel holding the title, six buttons and a close button. The MenuUI component is added
 * before the buttons because their click handlers capture it. The buttons come from a table that
 * pairs each name, icon and text key with a MenuUI method, and one loop places and wires them.
 */
#include "ui/screens/MenuTemplate.h"

#include "ui/Xlabel.h"
#include "ui/screens/MenuUI.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace ScreenWidgets;

namespace {
constexpr eng::Vector2 kPanel{940.0f, 740.0f};
constexpr eng::Vector2 kButton{420.0f, 150.0f};
constexpr float kColumnX = 220.0f;
} // namespace

void BuildMenuTemplate(eng::GameObject& root) {
    root.Transform()->StretchToParent();
    root.AddComponent<eng::Image>()->SetColor(kBackdrop);
    // The content stays full size (the show slides it); the panel on it grows in landscape.
    eng::GameObject* content = eng::GameObject::Create("UIContent", &root);
    content->Transform()->StretchToParent();
    eng::GameObject* bg = Child(content, "BG", kPanel, {0.0f, 0.0f});
    AddPanelImage(bg, "panel", kPanelPlain);
    AddLabel(Child(bg, "txtTitle", {600.0f, 110.0f}, {0.0f, kPanel.y * 0.5f - 90.0f}), 60.0f, true, kInk)
        ->SetKey("Menu_Title");

    auto* menu = root.AddComponent<MenuUI>();
    menu->gameScreen = GameScreen::Menu;
    menu->BG = bg->Transform();

    struct Entry {
        const char* name;
        const char* icon;
        const char* key;
        // A pointer to member keeps each handler beside its button's data, so a new entry needs no
        // wiring of its own.
        void (MenuUI::*action)();
    };
    const Entry entries[] = {
        {"btnHome", "icon_home", "Menu_Home", &MenuUI::OnHomeClick},
        {"btnSettings", "icon_settings", "Menu_Settings", &MenuUI::OnSettingClick},
        {"btnProfile", "icon_user", "Profile_Title", &MenuUI::OnProfileClick},
        {"btnLeaderboard", "icon_trophy", "Menu_Leaderboard", &MenuUI::OnLeaderboardClick},
        {"btnLanguages", "icon_globe", "Menu_Languages", &MenuUI::OnLanguagesClick},
        {"btnGuide", "icon_help", "Menu_Tutorial", &MenuUI::OnGuideClick},
    };
    // With a 740 high panel the first row sits at 370 - 240 = 130; each step of 150 + 30 puts the
    // next rows at -50 and -230.
    float y = kPanel.y * 0.5f - 240.0f;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        const float x = (i % 2 == 0) ? -kColumnX : kColumnX;
        eng::Button* button = AddIconButton(bg, e.name, e.icon, e.key, kButton, {x, y}, i == 0);
        // The action is copied into the lambda because e refers to the local table, which is gone
        // by the time of a click.
        button->OnClick().Subscribe([menu, action = e.action] { (menu->*action)(); }, menu);
        // Entries fill left then right, so y moves down only after an odd index.
        if (i % 2 == 1) y -= kButton.y + 30.0f;
    }

    // The round close button at the panel's top right.
    eng::Button* closeButton = AddCloseButton(bg, {kPanel.x * 0.5f - 84.0f, kPanel.y * 0.5f - 84.0f});
    closeButton->OnClick().Subscribe([menu] { menu->OnCloseClick(); }, menu);
}
