#include "app/tool/ToolCommands.h"

namespace tool {

void RegisterSolverCommands(CLI::App& /*app*/, int& /*exitCode*/) {}

} // namespace tool
