#pragma once
namespace eng {
class Scene;
}

// Builds the gameplay HUD into the main scene (portrait and landscape canvases, sorting order 20).
void BuildHud(eng::Scene& scene);
