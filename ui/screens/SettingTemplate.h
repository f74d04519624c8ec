#pragma once
// "Dialogs/Settings": four switch rows (sound, notifications, left hand, ask before a new game),
// the three orientation choices, and the rate-us, more-games and sign-in buttons; SettingUI.
namespace eng {
class GameObject;
}

void BuildSettingTemplate(eng::GameObject& root);
