#include "solver/exact/ExactSolver.h"

#include "solver/exact/ExactLine.h"

namespace exact {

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
    m_gen.recycleLimit = rules.vegas ? (rules.draw1 ? 0 : 2) : 255;
    m_gen.pruning = limits.pruning;
    m_table.NewSearch();
    m_path.clear();
    m_safeLog.clear();
    m_depth = 0;
    std::string error;
    auto root = ExactState::FromDesk(desk, rules, &error, limits.reducedDeck);
    if (!root) {
        m_result.error = "the desk cannot be read: " + error;
        m_finished = true;
        return false;
    }
    PlaySafeMoves(*root);
    if (root->Won()) {
        Push(*root, nullptr, 0);
        Finish(Verdict::Win);
        return true;
    }
    Push(*root, nullptr, 0);
    return true;
}

void ExactSolver::PlaySafeMoves(ExactState& s) {
    if (!m_limits.safeMoves) return;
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

bool ExactSolver::Push(const ExactState& s, const ExactMove* via, std::uint32_t safeBegin) {
    const ExactState::Key key = s.CanonicalKey();
    if (m_path.count(key.a ^ (static_cast<std::uint64_t>(key.b) << 17))) return false;
    if (!m_table.Insert(key) && via != nullptr) return false;
    if (m_depth == m_stack.size()) m_stack.resize(m_stack.size() * 2);
    Frame& f = m_stack[m_depth++];
    f.state = s;
    if (via) f.via = *via;
    f.safeBegin = safeBegin;
    f.safeEnd = static_cast<std::uint32_t>(m_safeLog.size());
    f.key = key;
    f.next = 0;
    f.count = static_cast<std::uint16_t>(GenerateMoves(s, m_gen, f.moves, 192));
    m_path.insert(key.a ^ (static_cast<std::uint64_t>(key.b) << 17));
    ++m_result.nodes;
    return true;
}

void ExactSolver::Pop() {
    Frame& f = m_stack[--m_depth];
    m_path.erase(f.key.a ^ (static_cast<std::uint64_t>(f.key.b) << 17));
    m_safeLog.resize(f.safeBegin);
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
        if ((++done & 255) == 0 && OverBudget()) {
            Finish(Verdict::Unknown);
            return true;
        }
        if (done >= nodes) {
            if (OverBudget()) Finish(Verdict::Unknown);
            return m_finished;
        }
        Frame& f = m_stack[m_depth - 1];
        if (f.next == f.count) {
            Pop();
            continue;
        }
        const ExactMove m = f.moves[f.next++];
        ExactState child = f.state;
        child.Apply(m);
        const auto safeBegin = static_cast<std::uint32_t>(m_safeLog.size());
        PlaySafeMoves(child);
        if (child.Won()) {
            Push(child, &m, safeBegin);
            Finish(Verdict::Win);
            return true;
        }
        if (!Push(child, &m, safeBegin)) m_safeLog.resize(safeBegin);
    }
    Finish(Verdict::Dead);
    return true;
}

void ExactSolver::Finish(Verdict v) {
    m_finished = true;
    m_result.verdict = v;
    if (v == Verdict::Win) BuildWinLine();
    m_result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}

void ExactSolver::BuildWinLine() {
    std::vector<ExactMove> line;
    for (std::size_t d = 0; d < m_depth; ++d) {
        const Frame& f = m_stack[d];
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
