#pragma once
// The rules may not link the engine, so they log through this small hook.
// The game connects it to its own log at start-up; until then lines go to standard error.
// Set the sink before any worker thread starts (the solver's search logs through it too).
#include <functional>
#include <string>
#include <string_view>

namespace RulesLog {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

// Replaces the output; an empty sink restores the default. Returns the previous sink.
Sink SetSink(Sink sink);

void Write(Level level, std::string_view message);
inline void Info(std::string_view message) { Write(Level::Info, message); }
inline void Warning(std::string_view message) { Write(Level::Warning, message); }
inline void Error(std::string_view message) { Write(Level::Error, message); }

} // namespace RulesLog
