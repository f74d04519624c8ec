#pragma once
// "Dialogs/PopUp": a dimmed backdrop over the whole dialog area, and the message box panel
// (content "UIContent") with a title, a text and one or two buttons, driven by UIMessageBox.
namespace eng {
class GameObject;
}

void BuildPopUpTemplate(eng::GameObject& root);
