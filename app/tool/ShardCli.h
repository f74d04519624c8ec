#pragma once
// The --shard K/N option of the tool's subcommands, one form for all of them.
#include "solver/Shard.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace tool {

// Adds "--shard K/N" to `command`; the parsed value lands in `shard` (default 0/1: the whole run).
inline CLI::Option* AddShardOption(CLI::App* command, solver::Shard& shard) {
    auto* option = command->add_option_function<std::string>(
        "--shard",
        [&shard](const std::string& text) {
            std::string error;
            const auto parsed = solver::ParseShard(text, &error);
            if (!parsed) throw CLI::ValidationError("--shard", error);
            shard = *parsed;
        },
        "Run only shard K of N (deals i with i mod N = K; K from 0), e.g. 2/8");
    return option->type_name("K/N");
}

} // namespace tool
