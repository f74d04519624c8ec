#pragma once
// Records of the exact solver: the rules it plays by, its verdict, and a line of play in the
// rules core's own actions (a stock press, or a card move record as the move finder writes them).
#include "rules/MoveData.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace exact {

enum class Verdict { Win, Dead, Unknown };

const char* VerdictName(Verdict v);

// The game's rules that change what can be won: the draw, and Vegas with its recycle limits
// (draw-one: no recycle; draw-three: two recycles). `rerollCount` is the game's RerollCount.
struct ExactRules {
    bool draw1 = true;
    bool vegas = false;
    int rerollCount = 0;
};

// One action on the table: a stock press (deal or turn the waste over), or a card move.
struct ExactAction {
    bool stock = false;
    MoveData move;  // the card move when !stock: `from` as it lies, `to` its target and index
    bool safe = false;  // a foundation move the solver plays without choice (see docs/exact-solver.md)
    friend bool operator==(const ExactAction&, const ExactAction&) = default;
};

// A step of a known winning line, used only to order the search (the verdict is still the
// search's own): `card` goes home (`onto` = GuideHome), to an empty pile (GuideEmpty), or onto the
// card `onto` in a pile.
struct ExactGuideStep {
    static constexpr int GuideHome = -2;
    static constexpr int GuideEmpty = -1;
    int card = 0;
    int onto = GuideHome;
};

struct ExactLimits {
    double budgetMs = 1000.0;             // wall-time budget; <= 0 for none
    std::uint64_t maxNodes = 0;           // 0 for none
    const std::atomic<bool>* cancel = nullptr;  // set from outside to stop early (UNKNOWN)
    bool safeMoves = true;                // play proved-safe foundation moves without branching
    bool pruning = true;                  // drop moves proved pointless (see docs/exact-solver.md)
    bool reducedDeck = false;             // tests: a desk of fewer than 52 cards, won when all are home
    // Restart from the root with a shuffled move order after `firstRunNodes` positions, the
    // allowance growing by 30% each time; positions proved lost are kept across restarts. 0: one run.
    std::uint64_t firstRunNodes = 3000;
    const std::vector<ExactGuideStep>* guide = nullptr;  // a line to try first (the library's stored one)
};

struct ExactResult {
    Verdict verdict = Verdict::Unknown;
    std::vector<ExactAction> line;  // WIN: every action to the end, replayed by the rules core
    std::uint64_t nodes = 0;
    double ms = 0.0;
    std::string error;  // a desk that could not be read, or a line the rules core refused
};

} // namespace exact
