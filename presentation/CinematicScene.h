#pragma once
namespace eng {
class Scene;
}

// Builds the win show into the main scene: its canvas and holders, the classic curve template and
// its pool, the four suit curves, and CinematicTool. Needs the table (the foundations, the cards).
void BuildCinematics(eng::Scene& scene);
