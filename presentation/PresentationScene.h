#pragma once
namespace eng {
class Scene;
}

// Builds the presentation objects into the main scene: AudioManager, OrientationManager,
// AnimationManager with its particles, hint frame and score popup template.
void BuildPresentation(eng::Scene& scene);
