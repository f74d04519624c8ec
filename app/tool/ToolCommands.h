#pragma once
// solitaire-tool is one program with subcommands; each subsystem registers its own in its own file.
// A subcommand's callback stores the process exit code in `exitCode`.
#include <CLI/CLI.hpp>

namespace tool {

void RegisterRulesCommands(CLI::App& app, int& exitCode);   // RulesCommands.cpp: the JSON-lines rules console
void RegisterSolverCommands(CLI::App& app, int& exitCode);  // SolverCommands.cpp: solve, generate, autogen, ...
void RegisterGuiCommand(CLI::App& app, int& exitCode);      // GuiCommand.cpp: the tool scene
void RegisterCompareCommand(CLI::App& app, int& exitCode);  // CompareCommand.cpp: fast against straightforward
void RegisterServicesCommands(CLI::App& app, int& exitCode);  // ServicesCommands.cpp: events, store-config
void RegisterExactCommands(CLI::App& app, int& exitCode);   // ExactCommands.cpp: exact, certify

void RegisterServeCommands(CLI::App& app, int& exitCode);   // ServeCommand.cpp: the asset server

// The game data of the build (levels, titles, deals) unless the environment names other folders.
void UseBuiltResources();  // GuiCommand.cpp

} // namespace tool
