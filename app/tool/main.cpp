#include "app/tool/ToolCommands.h"

int main(int argc, char** argv) {
    CLI::App app{"solitaire-tool: measures deals, generates the deal library and checks the rules"};
    app.require_subcommand(1);
    int exitCode = 0;
    tool::RegisterRulesCommands(app, exitCode);
    tool::RegisterSolverCommands(app, exitCode);
    tool::RegisterGuiCommand(app, exitCode);
    tool::RegisterCompareCommand(app, exitCode);
    tool::RegisterServicesCommands(app, exitCode);
    tool::RegisterExactCommands(app, exitCode);
    tool::RegisterServeCommands(app, exitCode);
    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
