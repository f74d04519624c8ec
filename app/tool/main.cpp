/*
 * Decides from the first argument which program does the work. A name listed in kGameCommands
 * replaces this process through HandOver; everything else is parsed by the CLI11 app built here.
 * The registered groups all get a reference to one exitCode, which main returns after the parse.
 */
#include "app/tool/ToolCommands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Runs solitaire-tool-game, found beside this program, in this process's place; returns only
// when it cannot be started.
int HandOver(char** argv) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, argv[0] is resolved against the current folder instead.
    if (ec) self = std::filesystem::absolute(argv[0], ec);
    const std::string program = (self.parent_path() / tool::kGameProgram).string();
    ::execv(program.c_str(), argv);  // argv[0] unchanged: its help and errors name solitaire-tool
    std::fprintf(stderr, "solitaire-tool: cannot start %s for '%s': %s (it is built beside solitaire-tool)\n", program.c_str(),
                 argv[1], std::strerror(errno));
    return 127;
}

} // namespace

int main(int argc, char** argv) {
    // The list holds string_views, so this compares text, not pointers. Only the first argument is
    // tested.
    if (argc > 1 && std::find(tool::kGameCommands.begin(), tool::kGameCommands.end(), argv[1]) != tool::kGameCommands.end()) {
        return HandOver(argv);
    }
    CLI::App app{"solitaire-tool: measures deals, generates the deal library and checks the rules"};
    app.require_subcommand(1);
    std::string others;
    for (const auto name : tool::kGameCommands) others += (others.empty() ? "" : ", ") + std::string(name);
    app.footer("Also: " + others + " (run by " + tool::kGameProgram + "; solitaire-tool COMMAND --help for each)");
    int exitCode = 0;
    tool::RegisterSolverCommands(app, exitCode);
    tool::RegisterCompareCommand(app, exitCode);
    tool::RegisterExactCommands(app, exitCode);
    // On --help or a parse error this macro returns from main itself, with CLI11's own exit code.
    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
