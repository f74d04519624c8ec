#pragma once
// The dialog templates that exist so far, registered as eng::Templates under "Dialogs/<Name>".
namespace eng {
class GameObject;
}

// Registers every dialog template of this folder (again: the latest builders win).
void RegisterDialogTemplates();

// "Dialogs/PopUp": a dimmed backdrop over the whole dialog area, and the message box panel
// (content "UIContent") with a title, a text and one or two buttons, driven by UIMessageBox.
void BuildPopUpTemplate(eng::GameObject& root);
