#pragma once
// The fast measuring path: a compact desk of bytes, no allocation per step, and the move list
// built in exactly the order of the rules core's move finder, so that with the same random
// numbers it takes the same playouts as the path on the rules core's records.
#include "solver/SolverRng.h"
#include "solver/SolverTypes.h"

#include <cstdint>
#include <vector>

namespace solver {

class FastSolver {
public:
    FastSolver() = default;

    // Plays `settings.maxTestRun` playouts of the deal `deskCode` (a permutation of 0 ... 51),
    // drawing every random number from `rng`. The challenges are those the deal generator set.
    MeasureResult Measure(const std::vector<int>& deskCode, const std::vector<ChallengeCardInfo>& challenges,
                          const MeasureSettings& settings, SolverRng& rng);

    // The same playouts, keeping only the first shortest win and the counts over all wins
    // (MeasureResult::shortestOnly): what the batch driver needs for the same record.
    MeasureResult MeasureShortest(const std::vector<int>& deskCode, const std::vector<ChallengeCardInfo>& challenges,
                                  const MeasureSettings& settings, SolverRng& rng);

    // Plays a single playout on the deal; answers true when it wins (for benchmarks).
    bool Playout(const std::vector<int>& deskCode, const MeasureSettings& settings, SolverRng& rng);

    static constexpr int kPileRoom = 40;
    static constexpr int kRunCopy = 16;  // bytes copied for a moving run (at most 13 cards)

    struct Desk {
        // A pile holds at most 19 cards (six face-down and a run of 13); the room beyond lets a
        // run move as one fixed-size copy.
        std::uint8_t pile[7][kPileRoom];
        std::uint8_t count[7];
        std::uint8_t down[7];       // face-down cards at the bottom of each pile
        std::uint8_t fsuit[4];
        std::uint8_t fcount[4];
        std::uint8_t waste[28];  // 24 cards, and room for a draw's fixed-size copy
        std::uint8_t stock[28];
        std::uint8_t wasteCount;
        std::uint8_t stockBegin;
        std::uint8_t stockEnd;
        int faceDown;               // over all piles
    };

    // A candidate move in compact form; the moving card's ID is the same at both ends.
    struct alignas(8) Cand {  // eight bytes: copied and indexed as one word
        std::uint8_t id;
        std::uint8_t fromStatus;
        std::uint8_t fromLoc;
        std::uint8_t fromIndex;
        std::uint8_t toLoc;
        std::uint8_t toIndex;
    };

    static void Deal(const std::vector<int>& deskCode, Desk& desk);
    // The move finder's full list in its order, into `out` (at most kMaxCands); returns the count.
    static int FindAllMove(const Desk& desk, bool isFoudationMoveDown, Cand* out);
    static void ApplyMove(Desk& desk, const Cand& move);
    static void Roll(Desk& desk, bool draw1);

    static constexpr int kMaxCands = 384;

private:
    MeasureResult MeasureInto(const std::vector<int>& deskCode, const std::vector<ChallengeCardInfo>& challenges,
                              const MeasureSettings& settings, SolverRng& rng, bool shortestOnly);
    bool RunPlayout(const MeasureSettings& settings, SolverRng& rng, bool keep);
    void KeepWin(int firstFromFoundation);
    bool IsSeen(int challenge) const;
    bool Taken(std::uint32_t key) const;
    void MarkTaken(std::uint32_t key);
    static std::uint32_t KeyOf(const Cand& c) {
        return c.id | (std::uint32_t{c.fromLoc} << 6) | (std::uint32_t{c.fromIndex} << 10) | (std::uint32_t{c.toLoc} << 16) |
               (std::uint32_t{c.toIndex} << 20);
    }

    Desk m_start{};
    Desk m_desk{};
    const std::vector<ChallengeCardInfo>* m_challenges = nullptr;
    std::vector<std::uint8_t> m_challengeMask;  // per challenge, per card: 1 show, 2 top
    std::vector<int> m_challengeNeed;

    // Moves taken in this playout: the record, and a hash set of the card moves for the loop filter.
    std::vector<Cand> m_taken;
    std::vector<int> m_foundationOrder;
    std::vector<int> m_foundationOrderMove;
    std::vector<int> m_challengeStep;
    std::vector<std::uint32_t> m_slotKey;
    std::vector<std::uint32_t> m_slotStamp;
    std::uint32_t m_stamp = 0;
    std::uint32_t m_slotMask = 0;
    int m_splitChoice = 0;
    MeasureResult* m_result = nullptr;
};

} // namespace solver
