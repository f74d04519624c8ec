#pragma once
// The exact solver's compact desk: seven piles of card bytes (face-down ones first), four
// foundation counts by suit, and the stock and waste as one list (the waste, then the stock, in
// the order the stock deals them) with the number of waste cards. A stock press only moves that
// boundary, and turning the waste over sets it to 0, so "which cards can reach the top of the
// waste" is a small computation instead of a chain of presses to search.
#include "solver/exact/ExactTypes.h"

#include "rules/DeskData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace exact {

// Card bytes: rank = id / 4, suit = id % 4, as in the rules core.
struct ExactMove {
    enum Kind : std::uint8_t { PileToPile, PileToHome, TalonToPile, TalonToHome, HomeToPile };
    Kind kind = PileToPile;
    std::uint8_t src = 0;       // pile, talon position, or suit
    std::uint8_t srcIndex = 0;  // pile moves: index of the run's first card
    std::uint8_t dst = 0;       // target pile (home moves: unused)
    std::uint8_t presses = 0;   // talon moves: stock presses before the card is on top
    std::uint8_t recycles = 0;  // talon moves: how many of them turn the waste over
    std::uint8_t card = 0;
    bool turns = false;         // uncovers a face-down card
    bool safe = false;          // played without choice (a proved-safe foundation move)
};

struct ExactState {
    static constexpr int MaxPile = 20;
    std::array<std::array<std::uint8_t, MaxPile>, 7> pile{};
    std::array<std::uint8_t, 7> len{};
    std::array<std::uint8_t, 7> down{};
    std::array<std::uint8_t, 4> home{};  // cards on the foundation of each suit
    std::array<std::uint8_t, 24> talon{};
    std::uint8_t talonLen = 0;
    std::uint8_t waste = 0;     // the first `waste` talon cards are the waste, the top is waste - 1
    std::uint8_t recycles = 0;  // Vegas only: the waste turnings used (RerollCount)
    // Each pile's two hashes (its cards by position, its face-down count), kept up to date by
    // Apply so that a key costs a few operations a pile rather than a walk over every card.
    std::array<std::uint64_t, 7> pileHashA{};
    std::array<std::uint64_t, 7> pileHashB{};

    // Reads a desk in play; nullopt (and `error`) when it breaks the desk invariants. With
    // `reducedDeck` the desk may lack cards (tests compare small decks with a plain search).
    static std::optional<ExactState> FromDesk(const DeskData& desk, const ExactRules& rules, std::string* error,
                                              bool reducedDeck = false);

    // No card left outside the foundations (for a whole deck: all four hold 13).
    bool Won() const {
        return talonLen == 0 && len[0] == 0 && len[1] == 0 && len[2] == 0 && len[3] == 0 && len[4] == 0 && len[5] == 0 &&
               len[6] == 0;
    }
    int HomeTotal() const { return home[0] + home[1] + home[2] + home[3]; }
    int DownTotal() const;

    // A 96-bit key of the position that does not depend on the piles' order (two deals that
    // differ only by which pile holds what are the same position). Without `wasteMatters` positions that
    // differ only in how many talon cards lie in the waste share a key: in draw-one with
    // unlimited turn-overs they have the same moves and lead to the same positions (see
    // docs/exact-solver.md).
    struct Key {
        std::uint64_t a = 0;
        std::uint32_t b = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key CanonicalKey(bool wasteMatters = true) const;
    // Computes the piles' hashes from their cards (after the piles were written directly).
    void Rehash();

    void Apply(const ExactMove& m);
};

// What the rules allow a player, generated for the exact search.
struct MoveGenOptions {
    bool draw1 = true;
    int recycleLimit = 255;  // Vegas: 0 in draw-one, 2 in draw-three
    bool pruning = true;     // leave out proved-pointless moves (King between empty piles, a
                             // proved-safe foundation card brought down)
    std::uint64_t shuffle = 0;  // non-zero: a seed that perturbs the order (a restart's own order)
};

// Fills `out` (capacity `cap`) with the legal moves, most promising first; returns the count.
int GenerateMoves(const ExactState& s, const MoveGenOptions& opt, ExactMove* out, int cap);

// The card on top of a pile that may go home without losing any win: its foundation takes it,
// and every card that could ever be laid on it is home in a closed set that never needs to come
// down (the proof is in docs/exact-solver.md). -1 when there is none.
int FindSafeMove(const ExactState& s);

// The highest rank of each suit in that closed set (-1 for none).
std::array<int, 4> SafeHomeRanks(const ExactState& s);

} // namespace exact
