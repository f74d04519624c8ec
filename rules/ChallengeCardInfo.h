#pragma once
#include <cstdint>
#include <vector>

// A solver working record: cards that must be face up, and cards that must be uncovered.
struct ChallengeCardInfo {
    std::vector<std::int32_t> onlyShowId;
    std::vector<std::int32_t> onlyTopId;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("onlyShowId", self.onlyShowId);
        v("onlyTopId", self.onlyTopId);
    }

    friend bool operator==(const ChallengeCardInfo&, const ChallengeCardInfo&) = default;
};
