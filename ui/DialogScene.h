#pragma once
namespace eng {
class Scene;
}

// Builds the dialog framework into the main scene: the interface root "UIRoot" (a canvas at
// sorting order 100) carrying UIManager, one dialog object per screen id as its children, the
// loading overlay, and the input blocker "DisableInput" (its own root at sorting order 1000,
// inactive). Registers the dialog templates that exist.
void BuildDialogs(eng::Scene& scene);
