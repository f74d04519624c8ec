#pragma once
// "Dialogs/Statistic": the statistics dialog's template, driven by StattisticUI.
namespace eng {
class GameObject;
}

void BuildStatisticTemplate(eng::GameObject& root);
