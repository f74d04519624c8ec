/*
 * Passes each log line to one process-wide sink, or to standard error while that sink is empty.
 */
#include "rules/RulesLog.h"

#include <cstdio>
#include <utility>

namespace RulesLog {
namespace {

Sink& CurrentSink() {
    // Built on first use, so logging works even during static initialisation.
    static Sink sink;
    return sink;
}

const char* LevelName(Level level) {
    switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    }
    return "?";
}

} // namespace

Sink SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Write(Level level, std::string_view message) {
    const Sink& sink = CurrentSink();
    if (sink) {
        sink(level, message);
        return;
    }
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "[rules %s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

} // namespace RulesLog
