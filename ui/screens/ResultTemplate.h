#pragma once
// "Dialogs/Result": the result dialog's template, driven by WinUI.
namespace eng {
class GameObject;
}

void BuildResultTemplate(eng::GameObject& root);
