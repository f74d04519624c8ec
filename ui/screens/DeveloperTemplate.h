#pragma once
namespace eng {
class GameObject;
}

// "Dialogs/Developer": the developer panel (DeveloperUI), registered only with --developer.
void BuildDeveloperTemplate(eng::GameObject& root);
