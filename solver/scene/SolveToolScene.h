#pragma once
// The tool scene: the game's table (session, presentation, table) with the tool's own canvas of
// controls over it, registered as SolveTool::kSceneName.
namespace eng {
class Scene;
}

namespace Merolk::Solitaire::Tool {

void BuildSolveToolScene(eng::Scene& scene);
// Registers the scene builder (idempotent).
void RegisterSolveToolScene();

} // namespace Merolk::Solitaire::Tool
