#pragma once
// One finished game in the profile's recent history: won or not, its final score, its whole
// seconds of play.
#include "rules/RecordFields.h"

#include <cstdint>

class RecentGame {
public:
    bool won = false;
    std::int32_t score = 0;
    std::int32_t time = 0;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("won", self.won);
        v("score", self.score, RecordJson::Count);
        v("time", self.time, RecordJson::Count);
    }

    bool operator==(const RecentGame&) const = default;
};
