#pragma once
// The rule side of the table: deal layout, the move finder, the sure-win and done tests and the
// replay model. Everything is plain functions over records; the table component calls them and
// does the presentation.
#include "rules/CardData.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"

#include <cstdint>
#include <string>
#include <vector>

class GamePlayTool {
public:
    // Lays a deck code out into a new desk: pile p takes the next p + 1 IDs (the last face up),
    // the remaining 24 go to the stock in code order. The caller's list is not changed.
    // A code that is not a permutation of 0-51 is logged and gives an empty desk (Makenew).
    static DeskData MakeDeskData(const std::vector<std::int32_t>& deckCode);

    // Empty when `deckCode` is a permutation of 0-51, else the reason.
    static std::string CheckDeckCode(const std::vector<std::int32_t>& deckCode);
};
