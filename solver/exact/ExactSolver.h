#pragma once
// Decides a desk exactly, with every card known: WIN with a line to the end, DEAD when the whole
// space is exhausted (with only the prunings proved in docs/exact-solver.md), UNKNOWN when the
// budget runs out. Depth-first over the compact desk, with the seen positions in a fixed table.
//
// A depth-first search with one fixed order can sink its whole budget into one hopeless early
// choice, so after a node allowance it restarts from the root with a shuffled order and a larger
// allowance; what a run proved lost stays lost, and a run that finishes decides the desk.
//
// The search is resumable: Begin, then Run(n) as often as wanted (a worker thread runs it to the
// end; a host without threads can run a slice per frame), then Result. Plain C++, no engine.
#include "solver/exact/ExactState.h"
#include "solver/exact/ExactTypes.h"
#include "solver/exact/TranspositionTable.h"

#include <chrono>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace exact {

class ExactSolver {
public:
    explicit ExactSolver(std::size_t tableBytes = TranspositionTable::DefaultBytes);

    // The whole search at once.
    ExactResult Solve(const DeskData& desk, const ExactRules& rules, const ExactLimits& limits);

    // In steps: false when the desk cannot be read (Result() says why).
    bool Begin(const DeskData& desk, const ExactRules& rules, const ExactLimits& limits);
    // Expands up to `nodes` positions; true once the verdict is known (or the budget is spent).
    bool Run(std::uint64_t nodes);
    bool Finished() const { return m_finished; }
    const ExactResult& Result() const { return m_result; }

    std::size_t TableBytes() const { return m_table.Bytes(); }

private:
    struct Frame {
        ExactState state;
        ExactMove via{};             // the move that led here (not for the root)
        std::uint32_t safeBegin = 0;  // this frame's safe moves in m_safeLog
        std::uint32_t safeEnd = 0;
        std::uint16_t count = 0;
        std::uint16_t next = 0;
        std::uint16_t guideAt = 0;    // the next step of the guide line not yet followed
        std::uint16_t guideNext = 0;  // the guide position after the first move (when it follows the guide)
        bool guided = false;          // moves[0] follows the guide
        bool lost = true;             // every child so far proved lost (none merely seen or on the path)
        ExactState::Key key;
        ExactMove moves[192];
    };

    void PlaySafeMoves(ExactState& s);
    // false when the position is not searched again (on the path, seen, or proved lost); `lost`
    // then says whether it is known lost.
    bool Push(const ExactState& s, const ExactMove* via, std::uint32_t safeBegin, std::uint16_t guideAt, bool& lost);
    void Generate(Frame& f);
    void Pop(bool finished);  // finished: every move was tried (an abandoned frame proves nothing)
    void Restart();
    void Finish(Verdict v);
    void BuildWinLine();
    bool OverBudget();

    TranspositionTable m_table;
    std::vector<Frame> m_stack;
    std::size_t m_depth = 0;
    std::vector<ExactMove> m_safeLog;
    std::unordered_set<std::uint64_t> m_path;
    DeskData m_desk;
    ExactRules m_rules;
    ExactLimits m_limits;
    MoveGenOptions m_gen;
    bool m_wasteMatters = true;  // false in draw-one with unlimited turn-overs: see ExactState::CanonicalKey
    ExactResult m_result;
    std::uint64_t m_runNodes = 0;   // positions expanded in this run
    std::uint64_t m_runBudget = 0;  // its allowance (0: no restarts)
    std::uint64_t m_run = 0;
    bool m_finished = true;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace exact
