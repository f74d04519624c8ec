#pragma once
#include <cstdint>
#include <vector>

// A solver working record: cards that must be face up, and cards that must be uncovered.
struct ChallengeCardInfo {
    std::vector<std::int32_t> onlyShowId;
    std::vector<std::int32_t> onlyTopId;

    friend bool operator==(const ChallengeCardInfo&, const ChallengeCardInfo&) = default;
};
