#pragma once
// The profile's recent games per statistics page, for the statistics screen's chart and streaks.
// Profiles written before it read it as empty.
#include "rules/GameHistoryPage.h"

class GameHistory {
public:
    GameHistoryPage Draw1;
    GameHistoryPage Draw3;
    GameHistoryPage Vegas;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("Draw1", self.Draw1);
        v("Draw3", self.Draw3);
        v("Vegas", self.Vegas);
    }

    bool operator==(const GameHistory&) const = default;
};
