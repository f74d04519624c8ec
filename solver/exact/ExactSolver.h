#pragma once
// Decides a desk exactly, with every card known: WIN with a line to the end, DEAD when the whole
// space is exhausted (with only the prunings proved in docs/exact-solver.md), UNKNOWN when the
// budget runs out. Depth-first over the compact desk, with the seen positions in a fixed table.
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
        ExactState::Key key;
        ExactMove moves[192];
    };

    void PlaySafeMoves(ExactState& s);
    bool Push(const ExactState& s, const ExactMove* via, std::uint32_t safeBegin);
    void Pop();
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
    ExactResult m_result;
    bool m_finished = true;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace exact
