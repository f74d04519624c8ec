/*
 * Turns the text K/N into a Shard: split at the first slash, convert both halves, then check the
 * count before the index that depends on it. A refusal leaves the function through one helper,
 * which prefixes the reason with the given text.
 */
#include "solver/Shard.h"

#include <charconv>

namespace solver {

std::optional<Shard> ParseShard(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Shard> {
        if (error) *error = "--shard " + std::string(text) + ": " + why;
        return std::nullopt;
    };
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return fail("give K/N, the shard K (0 ... N-1) of N");
    bool tooLarge = false;
    // Digits alone get through, so a sign, a space or the second slash of 1/2/3 is refused;
    // from_chars by itself would take a leading minus.
    auto number = [&tooLarge](std::string_view part, int& out) {
        const bool digits = !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
        if (digits && part.size() > 6) tooLarge = true;  // above kMaxShards: refused, never wrapped
        if (!digits || tooLarge) return false;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size();
    };
    Shard shard;
    const bool parsed = number(text.substr(0, slash), shard.index) && number(text.substr(slash + 1), shard.count);
    // Must come before the test of parsed, since an overlong number clears parsed too and would
    // get the wrong message.
    if (tooLarge) return fail("N must lie in 1 ... " + std::to_string(kMaxShards));
    if (!parsed) return fail("K and N must be whole numbers");
    if (shard.count < 1 || shard.count > kMaxShards) return fail("N must lie in 1 ... " + std::to_string(kMaxShards));
    if (shard.index < 0 || shard.index >= shard.count) return fail("K must lie in 0 ... N-1");
    if (error) error->clear();
    return shard;
}

} // namespace solver
