#pragma once
// "Dialogs/Profiles": the profile dialog's template, driven by ProfilesUI.
namespace eng {
class GameObject;
}

void BuildProfilesTemplate(eng::GameObject& root);
