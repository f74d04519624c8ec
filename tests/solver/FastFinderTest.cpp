// The fast path's compact move finder lists exactly the rules core's moves, in its order, on
// desks met along random playouts (foundation moves down included, in both draw modes).
#include "rules/GamePlayTool.h"
#include "solver/DealGenerator.h"
#include "solver/FastSolver.h"
#include "solver/SolveTool.h"

#include <gtest/gtest.h>

namespace {

using namespace solver;

// Plays random games on the solver's compact desk and holds them against the record-based desk of
// the rules core. ToDesk rebuilds a record desk from the compact one, so both tests can compare
// whole positions. The first test lists the moves of one position with both finders; the second
// applies the same moves and rolls to two separate desks. One seeded generator supplies the deal
// and then the choices, so a reported seed and step lead back to the same desk.
DeskData ToDesk(const FastSolver::Desk& d) {
    DeskData desk;
    desk.Makenew();
    for (int p = 0; p < 7; ++p) {
        for (int j = 0; j < d.count[p]; ++j) {
            // The face-down check comes first: with 3 cards and 2 down, indexes 0 and 1 are hidden
            // and index 2 is the top.
            const cardStatus status = j < d.down[p] ? cardStatus::unshowedInPlie
                                      : j == d.count[p] - 1 ? cardStatus::topOfPile
                                                            : cardStatus::showedInPlieButNotTop;
            desk.Piles[p]._list.emplace_back(d.pile[p][j], status, p, j);
        }
    }
    // The compact desk keeps only a count and a suit per foundation, so card IDs are rebuilt as
    // rank * 4 + suit: the third card of suit 3 is 2 * 4 + 3 = 11.
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < d.fcount[k]; ++j) desk.Foundations[k]._list.emplace_back(j * 4 + d.fsuit[k], cardStatus::inFoundation, 7 + k, j);
    }
    for (int j = 0; j < d.wasteCount; ++j) desk.Waste.emplace_back(d.waste[j], cardStatus::inWaste, 11, j);
    // Stock indexes count from stockBegin, so the first remaining card has index 0.
    for (int j = d.stockBegin; j < d.stockEnd; ++j) desk.Stock.emplace_back(d.stock[j], cardStatus::inStock, 12, j - d.stockBegin);
    return desk;
}

TEST(FastFinder, ListsTheRulesCoreMovesInOrder) {
    int compared = 0, withFoundationDown = 0;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        SolverRng rng(seed);
        auto deal = randomLv(DealLayout{std::vector<LayoutCell>(52)}, {}, rng);
        ASSERT_TRUE(deal);
        FastSolver::Desk d;
        FastSolver::Deal(deal->DeskCode, d);
        const bool draw1 = seed % 2 == 0;
        FastSolver::Cand cands[FastSolver::kMaxCands];
        for (int step = 0; step < 400; ++step) {
            const DeskData desk = ToDesk(d);
            for (bool down : {false, true}) {
                const int n = FastSolver::FindAllMove(d, down, cands);
                const auto want = GamePlayTool::findAllMove(desk, down);
                std::vector<MoveData> got;
                for (int i = 0; i < n; ++i) {
                    const auto& c = cands[i];
                    // Both ends carry the card's status from before the move.
                    got.push_back(ToMoveData(SolverMove{{c.id, c.fromStatus, c.fromLoc, c.fromIndex}, {c.id, c.fromStatus, c.toLoc, c.toIndex}}));
                }
                ASSERT_EQ(got, want) << "seed " << seed << " step " << step << " foundation moves down " << down;
                if (down && n > FastSolver::FindAllMove(d, false, cands)) ++withFoundationDown;
                ++compared;
            }
            // The count above reused cands for the shorter list, so it is filled again before a
            // move is picked from it.
            const int n = FastSolver::FindAllMove(d, true, cands);
            // Testing n first keeps Range(n) from being asked for a choice among zero moves.
            if (n == 0 || rng.Range(4) == 0) FastSolver::Roll(d, draw1);
            else FastSolver::ApplyMove(d, cands[rng.Range(n)]);
        }
    }
    // A full run makes 60 * 400 * 2 = 48000 comparisons.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(withFoundationDown, 0);  // the table reaches desks where a foundation card comes down
}

TEST(FastFinder, MovesKeepTheRulesCoreDeskInStep) {
    // The playout's desk step on records and on the compact desk stay the same desk.
    for (std::uint64_t seed = 100; seed < 130; ++seed) {
        SolverRng rng(seed);
        auto deal = randomLv(DealLayout{std::vector<LayoutCell>(52)}, {}, rng);
        FastSolver::Desk d;
        FastSolver::Deal(deal->DeskCode, d);
        SolveTool tool;
        tool.Draw3 = seed % 2 == 1;
        tool.runtimeDeskdata = GamePlayTool::MakeDeskData(deal->DeskCode);
        FastSolver::Cand cands[FastSolver::kMaxCands];
        for (int step = 0; step < 300; ++step) {
            const int n = FastSolver::FindAllMove(d, true, cands);
            if (n == 0 || rng.Range(3) == 0) {
                // Roll here takes the draw-one flag, the opposite of Draw3.
                FastSolver::Roll(d, !tool.Draw3);
                tool.Roll();
            } else {
                const auto& c = cands[rng.Range(n)];
                FastSolver::ApplyMove(d, c);
                const MoveData m = ToMoveData(SolverMove{{c.id, c.fromStatus, c.fromLoc, c.fromIndex}, {c.id, c.fromStatus, c.toLoc, c.toIndex}});
                tool.Move(m.from, m.to);
            }
            // Stock records keep the index they had when dealt (only their order matters).
            DeskData records = tool.runtimeDeskdata;
            for (std::size_t j = 0; j < records.Stock.size(); ++j) records.Stock[j].index = static_cast<std::int32_t>(j);
            ASSERT_EQ(ToDesk(d), records) << "seed " << seed << " step " << step;
        }
    }
}

} // namespace
