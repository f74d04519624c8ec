#pragma once
// The dialog templates that exist so far, registered as eng::Templates under "Dialogs/<Name>".
#include "ui/GameScreen.h"

#include "engine/core/Vector2.h"

#include <string>

namespace eng {
class GameObject;
}

// Registers every dialog template of this folder (again: the latest builders win).
void RegisterDialogTemplates();

// "Dialogs/PopUp": a dimmed backdrop over the whole dialog area, and the message box panel
// (content "UIContent") with a title, a text and one or two buttons, driven by UIMessageBox.
void BuildPopUpTemplate(eng::GameObject& root);

// The common frame of a screen template, for the screens to come: a dim backdrop over the dialog
// area (taking every tap), a "panel" content "UIContent" of `panelSize` with the title `titleKey`
// ("txtTitle") along its top and a round close button "btnCloseX" at its top right that hides `id`.
// Returns the content, to be filled by the caller; give the template its screen class yourself.
eng::GameObject* BuildDialogFrame(eng::GameObject& root, GameScreen id, eng::Vector2 panelSize,
                                  const std::string& titleKey);
