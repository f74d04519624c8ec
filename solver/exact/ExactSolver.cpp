/*
 * Runs a depth-first search on an explicit stack, so it can pause between slices and continue
 * later. Begin puts the root on the stack; Run then takes the next move of the top frame, plays
 * the safe moves that follow and offers the child to Push, while a frame without moves left goes
 * to Pop. The stack, the path set and the safe-move log describe the same path and must grow and
 * shrink together. Finish settles the verdict, and a win is kept only after BuildWinLine has
 * replayed it.
 */
#include "solver/exact/ExactSolver.h"

#include "solver/exact/ExactLine.h"

#include <algorithm>

namespace exact {

namespace {

// Pop erases the same folded word that Push inserted, so both must go through this function.
std::uint64_t PathKey(const ExactState::Key& key) { return key.a ^ (static_cast<std::uint64_t>(key.b) << 17); }

std::uint64_t RunSeed(std::uint64_t run, std::uint64_t depth) {
    std::uint64_t x = (run << 32 | depth) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    // The last bit is forced on because a shuffle of 0 means plain order to the move generator.
    return (x ^ (x >> 31)) | 1u;
}

// Does the compact move do what the guide step says?
bool Follows(const ExactState& s, const ExactMove& m, const ExactGuideStep& g) {
    if (m.card != g.card) return false;
    const bool home = m.kind == ExactMove::PileToHome || m.kind == ExactMove::TalonToHome;
    if (g.onto == ExactGuideStep::GuideHome) return home;
    if (home) return false;
    // Needs the state before the move. The guide names the card on top, not the pile's number, so
    // the match holds wherever that pile stands.
    const int n = s.len[m.dst];
    return g.onto == ExactGuideStep::GuideEmpty ? n == 0 : n > 0 && s.pile[m.dst][n - 1] == g.onto;
}

} // namespace

ExactSolver::ExactSolver(std::size_t tableBytes) : m_table(tableBytes) {
    m_stack.resize(256);
    m_path.reserve(4096);
}

ExactResult ExactSolver::Solve(const DeskData& desk, const ExactRules& rules, const ExactLimits& limits) {
    if (Begin(desk, rules, limits)) {
        while (!Run(4096)) {
        }
    }
    return m_result;
}

bool ExactSolver::Begin(const DeskData& desk, const ExactRules& rules, const ExactLimits& limits) {
    m_start = std::chrono::steady_clock::now();
    m_result = ExactResult{};
    m_finished = false;
    m_desk = desk;
    m_rules = rules;
    m_limits = limits;
    m_gen.draw1 = rules.draw1;
    // 255 stands for no limit in the generator; Vegas allows no turn-over when drawing one and two
    // when drawing three.
    m_gen.recycleLimit = rules.vegas ? (rules.draw1 ? 0 : 2) : 255;
    m_gen.pruning = limits.pruning;
    // Drawing one with unlimited turn-overs, each stock or waste card can be reached wherever the
    // waste ends, so its size may be left out of the key.
    m_wasteMatters = !(rules.draw1 && !rules.vegas) || !limits.pruning;
    m_gen.shuffle = 0;
    m_table.NewSearch();
    m_path.clear();
    m_safeLog.clear();
    m_depth = 0;
    m_run = 0;
    m_runNodes = 0;
    m_runBudget = limits.firstRunNodes;
    std::string error;
    auto root = ExactState::FromDesk(desk, rules, &error, limits.reducedDeck);
    if (!root) {
        m_result.error = "the desk cannot be read: " + error;
        m_finished = true;
        return false;
    }
    PlaySafeMoves(*root);
    bool lost = false;
    // The null move marks the root, which Push accepts even if the table has seen it. Its safe
    // moves start at log position 0.
    Push(*root, nullptr, 0, 0, lost);
    if (root->Won()) Finish(Verdict::Win);
    return true;
}

void ExactSolver::PlaySafeMoves(ExactState& s) {
    if (!m_limits.safeMoves) return;
    // One safe move can uncover or permit another, so the search starts over after each.
    for (int p = FindSafeMove(s); p >= 0; p = FindSafeMove(s)) {
        ExactMove m;
        m.kind = ExactMove::PileToHome;
        m.src = static_cast<std::uint8_t>(p);
        m.srcIndex = static_cast<std::uint8_t>(s.len[p] - 1);
        m.card = s.pile[p][s.len[p] - 1];
        m.safe = true;
        s.Apply(m);
        m_safeLog.push_back(m);
    }
}

void ExactSolver::Generate(Frame& f) {
    // A restart's shuffle differs by run and by depth; the first run keeps the plain order.
    m_gen.shuffle = m_run == 0 ? 0 : RunSeed(m_run, m_depth);
    f.count = static_cast<std::uint16_t>(GenerateMoves(f.state, m_gen, f.moves, 192));
    f.next = 0;
    f.lost = true;
    f.guided = false;
    f.guideNext = f.guideAt;
    const auto* guide = m_limits.guide;
    if (!guide || f.count == 0) return;
    // Steps already done by the safe moves are passed; a step that does not fit yet may wait for
    // one of the next few (the search plays some of them in another order).
    std::size_t g = f.guideAt;
    auto done = [&](const ExactGuideStep& step) {
        // The home count exceeds the rank once the card is up: card 9, rank 2 of suit 1, is done
        // when home[1] is 3.
        return step.onto == ExactGuideStep::GuideHome && f.state.home[step.card & 3] > (step.card >> 2);
    };
    while (g < guide->size() && done((*guide)[g])) ++g;
    f.guideAt = static_cast<std::uint16_t>(g);
    for (std::size_t look = g; look < guide->size() && look < g + 4; ++look) {
        for (int k = 0; k < f.count; ++k) {
            if (!Follows(f.state, f.moves[k], (*guide)[look])) continue;
            const ExactMove m = f.moves[k];
            // Moves the earlier entries up one slot and keeps their order: A B C with k = 2
            // becomes C A B.
            std::copy_backward(f.moves, f.moves + k, f.moves + k + 1);
            f.moves[0] = m;
            f.guided = true;
            f.guideNext = static_cast<std::uint16_t>(look + 1);
            return;
        }
    }
}

bool ExactSolver::Push(const ExactState& s, const ExactMove* via, std::uint32_t safeBegin, std::uint16_t guideAt,
                       bool& lost) {
    const ExactState::Key key = s.CanonicalKey(m_wasteMatters);
    lost = false;
    // A repeat of the current path is a loop, not a loss, so `lost` stays false.
    if (m_path.count(PathKey(key))) return false;
    const auto seen = m_table.Insert(key);
    if (seen != TranspositionTable::Seen::New && via != nullptr) {
        lost = seen == TranspositionTable::Seen::Lost;
        return false;
    }
    // Growing may move the frames, so the reference is taken only afterwards.
    if (m_depth == m_stack.size()) m_stack.resize(m_stack.size() * 2);
    Frame& f = m_stack[m_depth];
    f.state = s;
    if (via) f.via = *via;
    f.safeBegin = safeBegin;
    f.safeEnd = static_cast<std::uint32_t>(m_safeLog.size());
    f.key = key;
    f.guideAt = guideAt;
    Generate(f);
    ++m_depth;
    m_path.insert(PathKey(key));
    ++m_result.nodes;
    ++m_runNodes;
    return true;
}

void ExactSolver::Pop(bool finished) {
    Frame& f = m_stack[--m_depth];
    m_path.erase(PathKey(f.key));
    // Drops this frame's safe moves; frames leave in reverse order, so they are at the end of the
    // log.
    m_safeLog.resize(f.safeBegin);
    // Lost only when every child was searched to the end here or proved lost before: a child
    // skipped as seen or on the path may still be open higher up.
    if (!finished || m_depth == 0) return;
    if (f.lost) {
        m_table.MarkLost(f.key);
    } else {
        m_stack[m_depth - 1].lost = false;
    }
}

void ExactSolver::Restart() {
    while (m_depth > 1) Pop(false);
    ++m_run;
    m_runNodes = 0;
    // The allowance grows by three tenths: 1000, 1300, 1690. From 3 the share rounds to 0, so 1 is
    // added.
    m_runBudget += std::max<std::uint64_t>(1, m_runBudget * 3 / 10);  // never stuck at a tiny allowance
    m_table.NewRun();
    Frame& root = m_stack[0];
    root.guideAt = 0;
    Generate(root);
}

bool ExactSolver::OverBudget() {
    if (m_limits.cancel && m_limits.cancel->load(std::memory_order_relaxed)) return true;
    if (m_limits.maxNodes && m_result.nodes >= m_limits.maxNodes) return true;
    if (m_limits.budgetMs > 0) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
        if (ms >= m_limits.budgetMs) return true;
    }
    return false;
}

bool ExactSolver::Run(std::uint64_t nodes) {
    if (m_finished) return true;
    std::uint64_t done = 0;
    while (m_depth > 0) {
        // Passes are counted, including pops and refused children, and the clock is read once in
        // 256 of them.
        if ((++done & 255) == 0 && OverBudget()) {
            Finish(Verdict::Unknown);
            return true;
        }
        if (done >= nodes) {
            if (OverBudget()) Finish(Verdict::Unknown);
            return m_finished;
        }
        if (m_runBudget > 0 && m_runNodes >= m_runBudget) Restart();
        const std::size_t top = m_depth - 1;
        Frame& f = m_stack[top];
        if (f.next == f.count) {
            Pop(true);
            continue;
        }
        // Must be read before f.next advances: only the first move of a guided frame follows the
        // guide.
        const std::uint16_t guideAt = f.guided && f.next == 0 ? f.guideNext : f.guideAt;
        const ExactMove m = f.moves[f.next++];
        ExactState child = f.state;
        child.Apply(m);
        const auto safeBegin = static_cast<std::uint32_t>(m_safeLog.size());
        PlaySafeMoves(child);
        bool lost = false;
        if (child.Won()) {
            // The winning child goes on the stack so that BuildWinLine finds its move and safe
            // moves there.
            Push(child, &m, safeBegin, guideAt, lost);
            Finish(Verdict::Win);
            return true;
        }
        if (!Push(child, &m, safeBegin, guideAt, lost)) {
            // A refused child has no frame to clean up after it, so its safe moves are cut from
            // the log here.
            m_safeLog.resize(safeBegin);
            if (!lost) m_stack[top].lost = false;  // the stack may have grown: no reference kept
        }
    }
    // Restart keeps the root, so the stack empties only when the root itself has run out of moves.
    Finish(Verdict::Dead);
    return true;
}

void ExactSolver::Finish(Verdict v) {
    m_finished = true;
    m_result.verdict = v;
    // The verdict is set first because BuildWinLine may turn it back to Unknown.
    if (v == Verdict::Win) BuildWinLine();
    m_result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}

void ExactSolver::BuildWinLine() {
    std::vector<ExactMove> line;
    for (std::size_t d = 0; d < m_depth; ++d) {
        const Frame& f = m_stack[d];
        // Each frame gives its own move, then the safe moves played after it, which is the order
        // they happened in.
        if (d > 0) line.push_back(f.via);
        for (std::uint32_t k = f.safeBegin; k < f.safeEnd; ++k) line.push_back(m_safeLog[k]);
    }
    std::string error;
    std::vector<ExactAction> actions;
    bool ok = ToActions(m_desk, m_rules, line, actions, &error);
    if (ok) {
        const ReplayReport report = ReplayActions(m_desk, m_rules, actions);
        ok = report.ok && report.won;
        if (!ok) error = "the rules core refused the line at action " + std::to_string(report.failedAt) + ": " + report.error;
    }
    if (!ok) {
        // A line the rules core does not accept is a fault of the solver: never shown.
        m_result.verdict = Verdict::Unknown;
        m_result.error = error.empty() ? "the line does not win" : error;
        return;
    }
    m_result.line = std::move(actions);
}

} // namespace exact
