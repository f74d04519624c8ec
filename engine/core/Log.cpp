/*
 * Sends each log line that reaches the minimum level either to a replaceable sink or to a colored
 * spdlog logger on standard error. One mutex guards the sink, the level and the writing itself.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace eng {
namespace {

std::mutex g_logMutex;
Log::Sink g_sink;
LogLevel g_minimum = LogLevel::Info;

// Built on first use, so a program whose sink takes every line never registers the spdlog logger.
spdlog::logger& DefaultLogger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("solitaire");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return l;
    }();
    return *logger;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Held while the sink runs too: a sink that logs would lock this non-recursive mutex twice.
    std::lock_guard lock(g_logMutex);
    if (static_cast<int>(level) < static_cast<int>(g_minimum)) return;
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    switch (level) {
    case LogLevel::Info: DefaultLogger().info("{}", message); break;
    case LogLevel::Warning: DefaultLogger().warn("{}", message); break;
    case LogLevel::Error: DefaultLogger().error("{}", message); break;
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_logMutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(g_logMutex);
    g_minimum = level;
}

} // namespace eng
