#include "app/tool/ToolCommands.h"

namespace tool {

void RegisterRulesCommands(CLI::App& /*app*/, int& /*exitCode*/) {}

} // namespace tool
