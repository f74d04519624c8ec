// solitaire-tool-game: the tool's commands that run the game's own code. Users run them through
// solitaire-tool, which hands them over with the same arguments.
#include "app/tool/ToolCommands.h"

int main(int argc, char** argv) {
    CLI::App app{"solitaire-tool: the rules console, the tool scene, the services' files and the asset server"};
    app.require_subcommand(1);
    int exitCode = 0;
    tool::RegisterRulesCommands(app, exitCode);
    tool::RegisterGuiCommand(app, exitCode);
    tool::RegisterServicesCommands(app, exitCode);
    tool::RegisterServeCommands(app, exitCode);
    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
