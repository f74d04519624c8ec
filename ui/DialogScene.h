#pragma once
namespace eng {
class Scene;
}

// Builds the dialog framework into the main scene: UIManager (sorting order 100 for dialogs), its
// dialogs, and the input blocker DisableInput (sorting order 1000).
void BuildDialogs(eng::Scene& scene);
