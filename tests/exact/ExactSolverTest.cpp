// The exact solver against the library's stored lines, against itself under other rules, and
// against a plain exhaustive search on small positions. Sample sizes are small in CI; set
// SOLITAIRE_EXACT_FULL=1 for the full runs (every stored line, 10^4 small positions).
#include "solver/exact/ExactLine.h"
#include "solver/exact/ExactSolver.h"
#include "solver/exact/ExactState.h"
#include "tests/exact/ExactTestSupport.h"

#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "rules/RulesJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

using exact::ExactLimits;
using exact::ExactRules;
using exact::ExactSolver;
using exact::Verdict;

bool Full() {
    const char* v = std::getenv("SOLITAIRE_EXACT_FULL");
    return v && *v == '1';
}

// The full runs split over processes: SOLITAIRE_EXACT_SHARD=K/N takes every N-th item from K.
struct TestShard {
    std::size_t index = 0;
    std::size_t count = 1;
};
TestShard Shard() {
    TestShard s;
    const char* v = std::getenv("SOLITAIRE_EXACT_SHARD");
    unsigned k = 0;
    unsigned n = 0;
    if (v && std::sscanf(v, "%u/%u", &k, &n) == 2 && n > 0 && k < n) {
        s.index = k;
        s.count = n;
    }
    return s;
}

// A node budget rather than a clock, so a slow (sanitizer) build gives the same verdicts;
// about 300 nodes a millisecond on one core.
ExactLimits Budget(double ms, bool pruning = true) {
    ExactLimits l;
    l.budgetMs = 0;
    l.maxNodes = static_cast<std::uint64_t>(ms * 300);
    l.safeMoves = pruning;
    l.pruning = pruning;
    return l;
}

// Every prefix of a stored winning line is winnable (its suffix proves it), so the solver must
// never call one DEAD, must find WIN on nearly all quickly, and its first action must keep WIN.
// The full run takes every deal; a prefix the search alone leaves undecided is solved again with
// the rest of the stored line as its guide, and must then be WIN too.
TEST(ExactLibrary, EveryPrefixOfAStoredLineIsWinAndTheHintKeepsIt) {
    ExactSolver solver(std::size_t{16} << 20);
    const TestShard shard = Full() ? Shard() : TestShard{};
    for (int draw : {1, 3}) {
        const auto deals = exacttest::LoadLibrary(draw, Full() ? shard.index : 7, Full() ? shard.count : 1201, Full() ? 100000 : 2);
        ASSERT_FALSE(deals.empty());
        int solved = 0;
        int guided = 0;
        int total = 0;
        int hints = 0;
        int hintsWin = 0;
        for (const auto& deal : deals) {
            const auto guide = Full() ? exact::GuideFromLine(deal.deck, deal.moves, draw == 1) : std::vector<exact::ExactGuideStep>{};
            std::size_t guideAt = 0;  // the guide's steps of the stored moves before prefix k
            for (std::size_t k = 0; k < deal.desks.size(); ++k) {
                if (k > 0 && deal.moves[k - 1].to.LocationCode != Location::Waste) ++guideAt;
                const ExactRules rules{draw == 1, false, 0};
                auto r = solver.Solve(deal.desks[k], rules, Budget(Full() ? 10000 : 300));
                ++total;
                ASSERT_NE(r.verdict, Verdict::Dead) << deal.path << " prefix " << k;
                ASSERT_TRUE(r.error.empty()) << deal.path << " prefix " << k << ": " << r.error;
                if (r.verdict == Verdict::Win) {
                    ++solved;
                } else if (Full()) {
                    const std::vector<exact::ExactGuideStep> rest(guide.begin() + static_cast<std::ptrdiff_t>(std::min(guideAt, guide.size())),
                                                                  guide.end());
                    auto limits = Budget(10000);
                    limits.guide = &rest;
                    r = solver.Solve(deal.desks[k], rules, limits);
                    ASSERT_EQ(r.verdict, Verdict::Win) << deal.path << " prefix " << k << " with the stored line as guide";
                    ASSERT_TRUE(r.error.empty()) << deal.path << " prefix " << k << ": " << r.error;
                    ++guided;
                }
                if (r.verdict != Verdict::Win) continue;
                if (r.line.empty()) continue;
                // The hinted action, played through the rules core, keeps the desk winnable.
                DeskData after = deal.desks[k];
                int reroll = 0;
                ASSERT_TRUE(exact::ApplyAction(after, rules, reroll, r.line.front()));
                const auto next = solver.Solve(after, rules, Budget(Full() ? 10000 : 300));
                ASSERT_NE(next.verdict, Verdict::Dead) << deal.path << " after the hint at prefix " << k;
                ++hints;
                if (next.verdict == Verdict::Win) ++hintsWin;
            }
        }
        EXPECT_GE(solved * 100, total * 95) << "draw " << draw << ": " << solved << " of " << total;
        std::printf("draw %d: %zu deals, %d prefixes: %d WIN by search alone, %d WIN with the stored line as guide; after %d hints "
                    "none DEAD, %d WIN\n",
                    draw, deals.size(), total, solved, guided, hints, hintsWin);
    }
}

// On the same deals: what draw-three wins draw-one wins; what Vegas wins unlimited recycling
// wins; a win found with the prunings is a win without them.
TEST(ExactRulesOrder, StricterRulesNeverWinMore) {
    ExactSolver solver(std::size_t{16} << 20);
    solver::SolverRng rng(18);
    int checked = 0;
    int deals = 0;
    int wins[4] = {};
    int deads[4] = {};
    const TestShard shard = Full() ? Shard() : TestShard{};
    for (int n = 0; n < (Full() ? 2000 : 24); ++n) {
        std::vector<int> deck(52);
        for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
        for (std::size_t i = 51; i > 0; --i) std::swap(deck[i], deck[static_cast<std::size_t>(rng.Range(static_cast<int>(i + 1)))]);
        if (static_cast<std::size_t>(n) % shard.count != shard.index) continue;  // the deck is drawn all the same, so shards split one sample
        const DeskData desk = GamePlayTool::MakeDeskData(deck);
        const double ms = Full() ? 2000 : 40;
        const auto d1 = solver.Solve(desk, {true, false, 0}, Budget(ms));
        const auto d3 = solver.Solve(desk, {false, false, 0}, Budget(ms));
        const auto v1 = solver.Solve(desk, {true, true, 0}, Budget(ms));
        const auto v3 = solver.Solve(desk, {false, true, 0}, Budget(ms));
        ++deals;
        for (int i = 0; i < 4; ++i) {
            const Verdict v = std::array{d1.verdict, d3.verdict, v1.verdict, v3.verdict}[static_cast<std::size_t>(i)];
            wins[i] += v == Verdict::Win;
            deads[i] += v == Verdict::Dead;
        }
        if (d3.verdict == Verdict::Win) {
            EXPECT_NE(d1.verdict, Verdict::Dead) << "deal " << n;
        }
        if (v1.verdict == Verdict::Win) {
            EXPECT_NE(d1.verdict, Verdict::Dead) << "deal " << n;
        }
        if (v3.verdict == Verdict::Win) {
            EXPECT_NE(d3.verdict, Verdict::Dead) << "deal " << n;
        }
        if (d1.verdict == Verdict::Dead) {
            EXPECT_NE(d3.verdict, Verdict::Win) << "deal " << n;
            EXPECT_NE(v1.verdict, Verdict::Win) << "deal " << n;
        }
        if (d3.verdict == Verdict::Dead) {
            EXPECT_NE(v3.verdict, Verdict::Win) << "deal " << n;
        }
        // With the prunings off the same desk must not turn DEAD.
        for (const auto* r : {&d1, &d3}) {
            if (r->verdict != Verdict::Win) continue;
            const auto plain = solver.Solve(desk, {r == &d1, false, 0}, Budget(ms, false));
            EXPECT_NE(plain.verdict, Verdict::Dead) << "deal " << n;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    std::printf("draw one / three / Vegas one / Vegas three: WIN %d %d %d %d, DEAD %d %d %d %d of %d deals\n", wins[0], wins[1],
                wins[2], wins[3], deads[0], deads[1], deads[2], deads[3], deals);
}

// The verdict of the full solver equals a plain search over the rules core's records on small
// positions: random reduced desks and late desks of stored lines pushed off the line at random.
TEST(ExactSoundness, AgreesWithAPlainSearchOnSmallPositions) {
    ExactSolver solver(std::size_t{8} << 20);
    solver::SolverRng rng(1818);
    const TestShard shard = Full() ? Shard() : TestShard{};
    const int want = Full() ? static_cast<int>((10000 + shard.count - 1) / shard.count) : 120;
    int compared = 0;
    int dead = 0;
    int tries = 0;
    const auto lateDeals = exacttest::LoadLibrary(1, 11, 97, Full() ? 30 : 3);
    const auto lateDeals3 = exacttest::LoadLibrary(3, 13, 97, Full() ? 30 : 3);
    while (compared < want && tries < want * 4 * static_cast<int>(shard.count)) {
        ++tries;
        const bool draw1 = rng.Range(2) == 0;
        const bool vegas = rng.Range(4) == 0;
        DeskData desk;
        if (rng.Range(3) == 0) {
            const auto& pool = draw1 ? lateDeals : lateDeals3;
            const auto& deal = pool[static_cast<std::size_t>(rng.Range(static_cast<int>(pool.size())))];
            const int back = 3 + rng.Range(8);
            desk = deal.desks[deal.desks.size() - 1 - static_cast<std::size_t>(std::min<int>(back, static_cast<int>(deal.desks.size()) - 1))];
            // A few random player actions off the line (foundation cards brought down included).
            int reroll = 0;
            const ExactRules walk{draw1, vegas, 0};
            for (int k = rng.Range(6); k > 0; --k) {
                const auto acts = exacttest::PlayerActions(desk, walk);
                if (acts.empty()) break;
                exact::ApplyAction(desk, walk, reroll, acts[static_cast<std::size_t>(rng.Range(static_cast<int>(acts.size())))]);
            }
        } else if (rng.Range(2) == 0) {
            desk = exacttest::RandomPosition(rng, 5 + rng.Range(7), rng.Range(2) == 0);
        } else {
            desk = exacttest::ReducedPosition(rng, 3 + rng.Range(3));
        }
        const ExactRules rules{draw1, vegas, vegas && !draw1 ? rng.Range(3) : 0};
        if (static_cast<std::size_t>(tries) % shard.count != shard.index) continue;  // the draws above are the same in every shard
        const auto naive = exacttest::NaiveReach(desk, rules, exacttest::AllHome, 4000);
        if (!naive) continue;
        auto limits = Budget(0);
        limits.reducedDeck = true;
        const auto r = solver.Solve(desk, rules, limits);
        ASSERT_TRUE(r.error.empty()) << r.error << "\n" << RulesJson::ToText(desk);
        ASSERT_EQ(r.verdict == Verdict::Win, *naive)
            << "draw1 " << draw1 << " vegas " << vegas << " reroll " << rules.rerollCount << "\n" << RulesJson::ToText(desk);
        ASSERT_NE(r.verdict, Verdict::Unknown);
        // Restarting every few positions, led by a line of nonsense: an abandoned run must prove
        // nothing it did not finish, and a guide only orders the moves.
        // (Its own random source, so that every shard draws the same positions.)
        solver::SolverRng junkRng(static_cast<std::uint64_t>(tries) * 7919 + 1);
        std::vector<exact::ExactGuideStep> junk(static_cast<std::size_t>(junkRng.Range(30)));
        for (auto& g : junk) g = {junkRng.Range(52), junkRng.Range(54) - 2};
        limits.firstRunNodes = 1 + static_cast<std::uint64_t>(junkRng.Range(40));
        limits.guide = &junk;
        const auto restarted = solver.Solve(desk, rules, limits);
        ASSERT_EQ(restarted.verdict, r.verdict) << "restarts from " << limits.firstRunNodes << "\n" << RulesJson::ToText(desk);
        if (!*naive) ++dead;
        ++compared;
    }
    EXPECT_EQ(compared, want);
    EXPECT_GT(dead, want / 20) << "the sample should hold lost positions too";
    std::printf("compared %d positions, %d of them lost\n", compared, dead);
}

// The stored line as a guide leads the search straight to a win (which it replays itself), in
// both draws.
TEST(ExactLibrary, TheStoredLineGuidesTheSearchToAWin) {
    ExactSolver solver(std::size_t{16} << 20);
    for (int draw : {1, 3}) {
        const ExactRules rules{draw == 1, false, 0};
        for (const auto& deal : exacttest::LoadLibrary(draw, 5, 149, 20)) {
            const auto guide = exact::GuideFromLine(deal.deck, deal.moves, draw == 1);
            ASSERT_FALSE(guide.empty()) << deal.path;
            auto limits = Budget(0);
            limits.maxNodes = 2000;
            limits.guide = &guide;
            const auto r = solver.Solve(deal.desks[0], rules, limits);
            ASSERT_EQ(r.verdict, Verdict::Win) << deal.path << " in " << r.nodes << " positions";
            EXPECT_TRUE(exact::ReplayActions(deal.desks[0], rules, r.line).won) << deal.path;
            // The game's guide after the player leaves a line: the search's own win, as steps,
            // leads a search of the desk one move further on as quickly.
            const auto own = exact::GuideFromActions(deal.desks[0], rules, r.line);
            DeskData after = deal.desks[0];
            int reroll = 0;
            ASSERT_TRUE(exact::ApplyAction(after, rules, reroll, r.line.front()));
            limits.guide = &own;
            const auto next = solver.Solve(after, rules, limits);
            EXPECT_EQ(next.verdict, Verdict::Win) << deal.path << " in " << next.nodes << " positions";
        }
    }
}

// The piles' hashes that Apply keeps up to date equal those computed afresh from the cards, along
// random walks through both draws (every kind of move, foundation cards brought down included);
// and a desk with its piles in another order has the same key.
TEST(ExactState, TheKeptPileHashesMatchTheCardsAndIgnoreThePilesOrder) {
    solver::SolverRng rng(77);
    int checked = 0;
    for (int draw : {1, 3}) {
        for (const auto& deal : exacttest::LoadLibrary(draw, 2, 401, 6)) {
            const ExactRules rules{draw == 1, false, 0};
            auto s = exact::ExactState::FromDesk(deal.desks[deal.desks.size() / 3], rules, nullptr);
            ASSERT_TRUE(s);
            exact::MoveGenOptions gen;
            gen.draw1 = draw == 1;
            gen.pruning = false;
            for (int step = 0; step < 60; ++step) {
                exact::ExactMove moves[192];
                const int n = exact::GenerateMoves(*s, gen, moves, 192);
                if (n == 0) break;
                s->Apply(moves[rng.Range(n)]);
                exact::ExactState fresh = *s;
                fresh.Rehash();
                ASSERT_EQ(fresh.CanonicalKey(), s->CanonicalKey()) << deal.path << " step " << step;
                ++checked;
            }
        }
        DeskData turned = exacttest::LoadLibrary(draw, 9, 1, 1).front().desks[20];
        const auto key = exact::ExactState::FromDesk(turned, {draw == 1, false, 0}, nullptr)->CanonicalKey();
        std::reverse(turned.Piles.begin(), turned.Piles.end());
        for (std::size_t p = 0; p < turned.Piles.size(); ++p) {
            for (auto& c : turned.Piles[p]._list) c.LocationCode = static_cast<int>(p);
        }
        EXPECT_EQ(exact::ExactState::FromDesk(turned, {draw == 1, false, 0}, nullptr)->CanonicalKey(), key);
    }
    EXPECT_GT(checked, 300);
}

// A line is used only if the rules core replays it; a wrong step is refused.
TEST(ExactLine, TheRulesCoreRefusesAStepThatIsNoMove) {
    const auto deals = exacttest::LoadLibrary(1, 3, 1, 1);
    ASSERT_EQ(deals.size(), 1u);
    ExactSolver solver(std::size_t{8} << 20);
    const ExactRules rules{true, false, 0};
    auto r = solver.Solve(deals[0].desks[0], rules, Budget(2000));
    ASSERT_EQ(r.verdict, Verdict::Win);
    EXPECT_TRUE(exact::ReplayActions(deals[0].desks[0], rules, r.line).won);
    // Point one card move at a place that does not take it.
    for (auto& a : r.line) {
        if (a.stock) continue;
        a.move.to.LocationCode = a.move.from.LocationCode == 0 ? 1 : 0;
        break;
    }
    const auto report = exact::ReplayActions(deals[0].desks[0], rules, r.line);
    EXPECT_FALSE(report.ok && report.won);
}

} // namespace
