#pragma once
// Deals one desk for the batch driver: a whole random deal, a deal shaped by pattern switches
// 0-12, or a deal following a hand-written layout of the 52 deck positions.
#include "solver/SolverRng.h"
#include "solver/SolverTypes.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace solver {

// One parsed layout cell. An empty cell leaves the position random.
struct LayoutCell {
    bool empty = true;
    bool numeric = false;  // rank is a number; otherwise `symbol` stands for a random rank
    int rank = 0;
    std::string symbol;
    bool red = false;
    int offset = 1;
    int challengeKind = 0;    // 1: must be face up, 2: must be uncovered, 0: none
    int challengeNumber = 0;
};

struct DealLayout {
    std::vector<LayoutCell> cells;  // 52, in deck-position order
};

// Parses the 52 cell texts ("rank;colour;offset;kind;number"). Gives nothing and sets `error`,
// naming the cell and field, when a cell is malformed.
std::optional<DealLayout> ParseLayout(const std::vector<std::string>& cells, std::string* error);

// Reads a layout file: the saved layout {"vs": [52 strings]} or plain text with 52 lines.
std::optional<DealLayout> ParseLayoutText(const std::string& text, std::string* error);

struct GeneratedDeal {
    std::vector<int> DeskCode;
    std::vector<ChallengeCardInfo> challengeCardInfos;
};

// Deals one desk with `rng`. `patterns` holds the switches that are on (0-12); with none on the
// layout is used (an empty layout gives a fully random deal). The answer is always a permutation
// of 0-51; nothing comes back when the layout or the patterns cannot give one (after 20 tries
// for a layout), and `why` says so.
std::optional<GeneratedDeal> randomLv(const DealLayout& layout, const std::set<int>& patterns, SolverRng& rng, std::string* why = nullptr);

} // namespace solver
