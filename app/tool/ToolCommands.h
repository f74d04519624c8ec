#pragma once
// solitaire-tool is one program with subcommands to its user; each subsystem registers its own in
// its own file. The batch commands run in solitaire-tool itself (main.cpp), a lean program; those
// that run the game's own code run in solitaire-tool-game beside it (GameMain.cpp), to which
// solitaire-tool hands them over. A subcommand's callback stores the process exit code in `exitCode`.
#include <CLI/CLI.hpp>

#include <array>
#include <string_view>

namespace tool {

// In solitaire-tool:
void RegisterSolverCommands(CLI::App& app, int& exitCode);  // SolverCommands.cpp: solve, generate, autogen, ...
void RegisterCompareCommand(CLI::App& app, int& exitCode);  // CompareCommand.cpp: fast against straightforward
void RegisterExactCommands(CLI::App& app, int& exitCode);   // ExactCommands.cpp: exact, certify

// In solitaire-tool-game:
void RegisterRulesCommands(CLI::App& app, int& exitCode);   // RulesCommands.cpp: the JSON-lines rules console
void RegisterGuiCommand(CLI::App& app, int& exitCode);      // GuiCommand.cpp: the tool scene
void RegisterServicesCommands(CLI::App& app, int& exitCode);  // ServicesCommands.cpp: events, store-config
void RegisterServeCommands(CLI::App& app, int& exitCode);   // ServeCommand.cpp: the asset server

// The subcommands solitaire-tool-game registers: solitaire-tool hands these over.
inline constexpr std::array<std::string_view, 5> kGameCommands{"rules", "gui", "events", "store-config", "serve"};
inline constexpr const char* kGameProgram = "solitaire-tool-game";

// The game data of the build (levels, titles, deals) unless the environment names other folders.
void UseBuiltResources();  // GuiCommand.cpp

} // namespace tool
