/*
 * Puts together the language dialog: a frame with two toggles in one group and an OK button, wired
 * to a LanguagesUI on the same root. The position of a toggle in the group is the index that
 * LanguagesUI receives and compares with the stored language, so the two orders must agree.
 */
#include "ui/screens/LanguagesTemplate.h"

#include "ui/HToggle.h"
#include "ui/HToggleGroup.h"
#include "ui/Xlabel.h"
#include "ui/screens/LanguagesUI.h"
#include "ui/screens/ScreenWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

using namespace ScreenWidgets;

namespace {
constexpr eng::Vector2 kPanel{860.0f, 700.0f};
constexpr eng::Vector2 kChoice{640.0f, 128.0f};
constexpr eng::Vector2 kOkButton{380.0f, 132.0f};
} // namespace

void BuildLanguagesTemplate(eng::GameObject& root) {
    eng::GameObject* panel = BuildDialogFrame(root, GameScreen::Languages, kPanel, "Languages_Title");
    auto* languages = root.AddComponent<LanguagesUI>();
    languages->gameScreen = GameScreen::Languages;
    // Half the height, 350, as positions count from the centre. The choices land at 130 and -20,
    // which leaves 22 units between them, and OK at -240.
    const float top = kPanel.y * 0.5f;

    // In the order of Language: English 0, Vietnamese 1.
    auto* group = panel->AddComponent<HToggleGroup>();
    group->hToggles = {AddChoice(panel, "toggleEnglish", "Language_English", kChoice, {0.0f, top - 220.0f}),
                       AddChoice(panel, "toggleVietnamese", "Language_Vietnamese", kChoice, {0.0f, top - 370.0f})};
    // A tap on the language in use is reported too: it plays the button sound and changes nothing.
    group->isAllWayInvokeAction = true;
    // Must be set before LanguagesUI::OnInit runs, which subscribes to the group only if it finds
    // one.
    languages->hToggleGroup = group;

    Xlabel* okText = nullptr;
    eng::Button* ok = AddButton(panel, "btnOK", "button", kButtonPlain, eng::Color::White(), kOkButton,
                                {0.0f, -top + 110.0f}, &okText);
    okText->SetKey("Common_OK");
    ok->OnClick().Subscribe([languages] { languages->bntOkClick(); }, languages);
}
