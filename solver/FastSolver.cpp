#include "solver/FastSolver.h"

#include <algorithm>
#include <cstring>

namespace solver {

namespace {

inline int Rank(int id) { return id >> 2; }
inline bool Opposite(int a, int b) { return ((a ^ b) & 2) != 0; }
// The tableau rule: `card` goes onto `top` when top is one rank higher and of the other colour.
inline bool Fits(int card, int top) { return Rank(top) == Rank(card) + 1 && Opposite(card, top); }
inline int FoundationTop(const FastSolver::Desk& d, int k) { return (d.fcount[k] - 1) * 4 + d.fsuit[k]; }

// Would the move finder list any move for the pile card at (p, j) if it were the pile's top card?
bool HasMoveAsTop(const FastSolver::Desk& d, int p, int j) {
    const int c = d.pile[p][j];
    for (int k = 0; k < 4; ++k) {
        if (d.fcount[k] == 0) {
            if (c <= 3) return true;
        } else if (c == FoundationTop(d, k) + 4) {
            return true;
        }
    }
    for (int q = 0; q < 7; ++q) {
        if (q == p) continue;
        if (d.count[q] == 0) {
            if (c >= 48 && j > 0) return true;
            continue;
        }
        const int top = d.pile[q][d.count[q] - 1];
        if (!Fits(c, top)) continue;
        if (j > 0 && j - 1 >= d.down[p] && Rank(d.pile[p][j - 1]) == Rank(top)) {
            if (HasMoveAsTop(d, p, j - 1)) return true;
            continue;
        }
        return true;
    }
    return false;
}

// Would the move finder list any move for card `h` if it lay on the waste?
bool HasMoveAsWaste(const FastSolver::Desk& d, int h) {
    for (int k = 0; k < 4; ++k) {
        if (d.fcount[k] == 0) {
            if (h <= 3) return true;
        } else if (h == FoundationTop(d, k) + 4) {
            return true;
        }
    }
    for (int q = 0; q < 7; ++q) {
        if (d.count[q] == 0) {
            if (h >= 48) return true;
        } else if (Fits(h, d.pile[q][d.count[q] - 1])) {
            return true;
        }
    }
    return false;
}

inline void Add(FastSolver::Cand*& out, int id, int status, int fromLoc, int fromIndex, int toLoc, int toIndex) {
    *out++ = FastSolver::Cand{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(fromLoc),
                              static_cast<std::uint8_t>(fromIndex), static_cast<std::uint8_t>(toLoc), static_cast<std::uint8_t>(toIndex)};
}

} // namespace

void FastSolver::Deal(const std::vector<int>& deskCode, Desk& d) {
    std::memset(&d, 0, sizeof d);
    std::size_t pos = 0;
    for (int p = 0; p < 7; ++p) {
        for (int j = 0; j <= p; ++j) d.pile[p][j] = static_cast<std::uint8_t>(deskCode[pos++]);
        d.count[p] = static_cast<std::uint8_t>(p + 1);
        d.down[p] = static_cast<std::uint8_t>(p);
        d.faceDown += p;
    }
    int s = 0;
    while (pos < deskCode.size() && s < 24) d.stock[s++] = static_cast<std::uint8_t>(deskCode[pos++]);
    d.stockBegin = 0;
    d.stockEnd = static_cast<std::uint8_t>(s);
}

int FastSolver::FindAllMove(const Desk& d, bool isFoudationMoveDown, Cand* const begin) {
    Cand* out = begin;
    // 1. Face-up tableau cards, pile by pile, deepest first.
    for (int p = 0; p < 7; ++p) {
        const int n = d.count[p];
        for (int i = d.down[p]; i < n; ++i) {
            const int c = d.pile[p][i];
            const bool top = i == n - 1;
            const int status = top ? kTopOfPile : kShowedInPile;
            if (top) {
                bool ace = false;
                for (int k = 0; k < 4; ++k) {
                    if (d.fcount[k] == 0) {
                        if (c <= 3) {
                            Add(out, c, status, p, i, 7 + k, 0);
                            ace = true;
                            break;
                        }
                    } else if (c == FoundationTop(d, k) + 4) {
                        Add(out, c, status, p, i, 7 + k, d.fcount[k]);
                    }
                }
                if (ace) continue;
            }
            for (int q = 0; q < 7; ++q) {
                if (q == p) continue;
                const int m = d.count[q];
                if (m == 0) {
                    if (c >= 48 && i > 0) Add(out, c, status, p, i, q, 0);
                    continue;
                }
                const int t = d.pile[q][m - 1];
                if (!Fits(c, t)) continue;
                // Twin filter: shifting the run between two cards of one rank and colour gains
                // nothing unless the card it uncovers can move itself.
                if (i > 0 && i - 1 >= d.down[p] && Rank(d.pile[p][i - 1]) == Rank(t) && !HasMoveAsTop(d, p, i - 1)) continue;
                Add(out, c, status, p, i, q, m);
            }
        }
    }
    // 2. The top card of the waste.
    if (d.wasteCount > 0) {
        const int c = d.waste[d.wasteCount - 1];
        const int i = d.wasteCount - 1;
        bool ace = false;
        for (int k = 0; k < 4; ++k) {
            if (d.fcount[k] == 0) {
                if (c <= 3) {
                    Add(out, c, kInWaste, kWasteCode, i, 7 + k, 0);
                    ace = true;
                    break;
                }
            } else if (c == FoundationTop(d, k) + 4) {
                Add(out, c, kInWaste, kWasteCode, i, 7 + k, d.fcount[k]);
            }
        }
        if (!ace) {
            for (int q = 0; q < 7; ++q) {
                const int m = d.count[q];
                if (m == 0) {
                    if (c >= 48) Add(out, c, kInWaste, kWasteCode, i, q, 0);
                } else if (Fits(c, d.pile[q][m - 1])) {
                    Add(out, c, kInWaste, kWasteCode, i, q, m);
                }
            }
        }
    }
    // 3. Foundation cards back to the tableau, only to make room for a pile head that is stuck.
    if (isFoudationMoveDown) {
        for (int k = 0; k < 4; ++k) {
            if (d.fcount[k] == 0) continue;
            const int c = FoundationTop(d, k);
            const int i = d.fcount[k] - 1;
            int useful = -1;  // computed on first need: it does not depend on the target
            auto isUseful = [&]() {
                if (useful < 0) {
                    useful = 0;
                    for (int p = 0; p < 7; ++p) {
                        if (d.count[p] <= d.down[p]) continue;
                        const int h = d.pile[p][d.down[p]];
                        if (Rank(h) == Rank(c) - 1 && Opposite(h, c) && !HasMoveAsWaste(d, h)) {
                            useful = 1;
                            break;
                        }
                    }
                }
                return useful == 1;
            };
            for (int q = 0; q < 7; ++q) {
                const int m = d.count[q];
                if (m == 0) {
                    if (c >= 48 && isUseful()) Add(out, c, kInFoundation, 7 + k, i, q, 0);
                } else if (Fits(c, d.pile[q][m - 1]) && isUseful()) {
                    Add(out, c, kInFoundation, 7 + k, i, q, m);
                }
            }
        }
    }
    return static_cast<int>(out - begin);
}

void FastSolver::ApplyMove(Desk& d, const Cand& mv) {
    const int c = mv.id;
    const int to = mv.toLoc;
    auto toFoundation = [&](int card) {
        const int f = to - 7;
        if (d.fcount[f] == 0) d.fsuit[f] = static_cast<std::uint8_t>(card & 3);
        ++d.fcount[f];
    };
    if (mv.fromLoc == kWasteCode) {
        --d.wasteCount;
        if (to < 7) d.pile[to][d.count[to]++] = static_cast<std::uint8_t>(c);
        else toFoundation(c);
        return;
    }
    if (mv.fromLoc >= 7) {
        --d.fcount[mv.fromLoc - 7];
        d.pile[to][d.count[to]++] = static_cast<std::uint8_t>(c);
        return;
    }
    const int p = mv.fromLoc;
    const int i = mv.fromIndex;
    if (to < 7) {
        for (int j = i; j < d.count[p]; ++j) d.pile[to][d.count[to]++] = d.pile[p][j];
    } else {
        toFoundation(c);
    }
    d.count[p] = static_cast<std::uint8_t>(i);
    if (i >= 1 && d.down[p] > i - 1) {
        d.faceDown -= d.down[p] - (i - 1);
        d.down[p] = static_cast<std::uint8_t>(i - 1);
    }
}

void FastSolver::Roll(Desk& d, bool draw1) {
    if (d.stockBegin < d.stockEnd) {
        int n = draw1 ? 1 : 3;
        while (n-- > 0 && d.stockBegin < d.stockEnd) d.waste[d.wasteCount++] = d.stock[d.stockBegin++];
        return;
    }
    std::memcpy(d.stock, d.waste, d.wasteCount);
    d.stockBegin = 0;
    d.stockEnd = d.wasteCount;
    d.wasteCount = 0;
}

bool FastSolver::Taken(std::uint32_t key) const {
    std::uint32_t slot = (key * 0x9E3779B1u) >> 8 & m_slotMask;
    while (m_slotStamp[slot] == m_stamp) {
        if (m_slotKey[slot] == key) return true;
        slot = (slot + 1) & m_slotMask;
    }
    return false;
}

void FastSolver::MarkTaken(std::uint32_t key) {
    std::uint32_t slot = (key * 0x9E3779B1u) >> 8 & m_slotMask;
    while (m_slotStamp[slot] == m_stamp) {
        if (m_slotKey[slot] == key) return;
        slot = (slot + 1) & m_slotMask;
    }
    m_slotStamp[slot] = m_stamp;
    m_slotKey[slot] = key;
}

bool FastSolver::IsSeen(int k) const {
    const int need = m_challengeNeed[k];
    if (need == 0) return true;
    const std::uint8_t* mask = &m_challengeMask[static_cast<std::size_t>(k) * 52];
    int seen = 0;
    for (int p = 0; p < 7; ++p) {
        const int n = m_desk.count[p];
        for (int j = 0; j < n; ++j) {
            const int bits = mask[m_desk.pile[p][j]];
            if (!bits) continue;
            if ((bits & 1) && j >= m_desk.down[p]) ++seen;
            else if ((bits & 2) && j == n - 1) ++seen;
        }
    }
    if (m_desk.wasteCount > 0 && mask[m_desk.waste[m_desk.wasteCount - 1]]) ++seen;
    return seen >= need;
}

bool FastSolver::RunPlayout(const MeasureSettings& settings, SolverRng& rng, bool keep) {
    m_desk = m_start;
    m_moveTaken.clear();
    m_foundationOrder.clear();
    m_foundationOrderMove.clear();
    const int challengeCount = static_cast<int>(m_challengeNeed.size());
    m_challengeStep.assign(static_cast<std::size_t>(challengeCount), -1);
    m_splitChoice = 0;
    if (++m_stamp == 0) {
        std::fill(m_slotStamp.begin(), m_slotStamp.end(), 0u);
        m_stamp = 1;
    }
    int firstFromFoundation = -1;

    Cand cands[kMaxCands];
    int moves = 0;
    bool sure = false;
    int idle = 0;
    while (moves < settings.maxStep) {
        int n = FindAllMove(m_desk, !sure, cands);

        // Loop filter: never undo the last move, and never repeat a move of this playout.
        if (!m_moveTaken.empty() && n > 0) {
            const SolverMove& last = m_moveTaken.back();
            const bool checkTaken = m_moveTaken.size() > 1;
            int kept = 0;
            for (int j = 0; j < n; ++j) {
                const Cand& c = cands[j];
                if (c.id == last.from.ID && c.toLoc == last.from.LocationCode && c.id == last.to.ID && c.fromLoc == last.to.LocationCode) continue;
                if (checkTaken && Taken(KeyOf(c))) continue;
                cands[kept++] = c;
            }
            n = kept;
        }

        for (int k = 0; k < challengeCount; ++k) {
            if (m_challengeStep[k] == -1 && IsSeen(k)) m_challengeStep[k] = static_cast<int>(m_moveTaken.size());
        }

        if (n == 0) {
            if (idle > 26) break;
            Roll(m_desk, settings.draw1);
            m_moveTaken.push_back(SolverMove::StockDraw());
            ++idle;
        } else {
            int perTarget[11] = {0};
            for (int j = 0; j < n; ++j) m_splitChoice += perTarget[cands[j].toLoc]++;
            const Cand c = cands[rng.Range(n)];
            ++moves;
            if (c.fromLoc == kWasteCode && c.id >= 48 && rng.Range(2) == 1) {
                Roll(m_desk, settings.draw1);
                m_moveTaken.push_back(SolverMove::StockDraw());
                idle = 0;
            } else {
                if (firstFromFoundation < 0 && c.fromLoc >= 7 && c.fromLoc <= 10) firstFromFoundation = static_cast<int>(m_moveTaken.size());
                m_moveTaken.push_back(SolverMove{{c.id, c.fromStatus, c.fromLoc, c.fromIndex}, {c.id, c.fromStatus, c.toLoc, c.toIndex}});
                MarkTaken(KeyOf(c));
                if (c.toLoc >= 7 && c.toLoc <= 10) {
                    m_foundationOrder.push_back(c.id);
                    m_foundationOrderMove.push_back(static_cast<int>(m_moveTaken.size()));
                }
                ApplyMove(m_desk, c);
                idle = 0;
            }
        }

        if (!sure) sure = m_desk.faceDown == 0 && (settings.draw1 || m_desk.wasteCount + (m_desk.stockEnd - m_desk.stockBegin) < 2);
        if (m_desk.fcount[0] == 13 && m_desk.fcount[1] == 13 && m_desk.fcount[2] == 13 && m_desk.fcount[3] == 13) {
            if (keep) {
                m_result->AllWinMove.push_back(SolverMoveList{m_moveTaken, m_splitChoice});
                m_result->AllFoundationOrder.push_back(m_foundationOrder);
                m_result->AllFoundationOrderMove.push_back(m_foundationOrderMove);
                m_result->AllSeeChallengeStep.push_back(m_challengeStep);
                m_result->OpenInvisibleCard.push_back(-1);
                m_result->AllMoveFromFoudation.push_back(firstFromFoundation);
            }
            return true;
        }
    }
    return false;
}

namespace {
std::uint32_t TableSizeFor(int maxStep) {
    const std::uint64_t want = 2 * static_cast<std::uint64_t>(std::max(maxStep, 0)) + 64;
    std::uint32_t size = 64;
    while (size < want && size < (1u << 24)) size <<= 1;
    return size;
}
} // namespace

MeasureResult FastSolver::Measure(const std::vector<int>& deskCode, const std::vector<ChallengeCardInfo>& challenges,
                                  const MeasureSettings& settings, SolverRng& rng) {
    MeasureResult result;
    m_result = &result;
    Deal(deskCode, m_start);
    m_challengeMask.assign(challenges.size() * 52, 0);
    m_challengeNeed.assign(challenges.size(), 0);
    for (std::size_t k = 0; k < challenges.size(); ++k) {
        for (int id : challenges[k].onlyShowId) {
            if (id >= 0 && id < 52) m_challengeMask[k * 52 + static_cast<std::size_t>(id)] |= 1;
        }
        for (int id : challenges[k].onlyTopId) {
            if (id >= 0 && id < 52) m_challengeMask[k * 52 + static_cast<std::size_t>(id)] |= 2;
        }
        m_challengeNeed[k] = static_cast<int>(challenges[k].onlyShowId.size() + challenges[k].onlyTopId.size());
    }
    const std::uint32_t size = TableSizeFor(settings.maxStep);
    if (m_slotKey.size() < size) {
        m_slotKey.assign(size, 0);
        m_slotStamp.assign(size, 0);
        m_stamp = 0;
    }
    m_slotMask = static_cast<std::uint32_t>(m_slotKey.size()) - 1;
    m_moveTaken.reserve(static_cast<std::size_t>(std::min(settings.maxStep, 100000)) * 2 + 64);
    for (int run = 0; run < settings.maxTestRun; ++run) RunPlayout(settings, rng, true);
    m_result = nullptr;
    return result;
}

bool FastSolver::Playout(const std::vector<int>& deskCode, const MeasureSettings& settings, SolverRng& rng) {
    Deal(deskCode, m_start);
    m_challengeMask.clear();
    m_challengeNeed.clear();
    const std::uint32_t size = TableSizeFor(settings.maxStep);
    if (m_slotKey.size() < size) {
        m_slotKey.assign(size, 0);
        m_slotStamp.assign(size, 0);
        m_stamp = 0;
    }
    m_slotMask = static_cast<std::uint32_t>(m_slotKey.size()) - 1;
    return RunPlayout(settings, rng, false);
}

} // namespace solver
