#pragma once
// "Dialogs/Languages": one choice per language (each named in its own language) and OK; LanguagesUI.
namespace eng {
class GameObject;
}

void BuildLanguagesTemplate(eng::GameObject& root);
