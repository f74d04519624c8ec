#include "solver/FastSolver.h"

#include <algorithm>
#include <cstring>

namespace solver {

namespace {

inline int Rank(int id) { return id >> 2; }
inline bool Opposite(int a, int b) { return ((a ^ b) & 2) != 0; }
inline int FoundationTop(const FastSolver::Desk& d, int k) { return (d.fcount[k] - 1) * 4 + d.fsuit[k]; }

// What one pile's part of the move list was worked out from, so that after a move only the
// piles whose answers may have changed are listed again: one bit per card whose place as a pile
// top was looked up, then the foundation of each suit, the first empty foundation, and which piles
// are empty, so that the test against a move's changes is a single AND.
constexpr int kSuitBit = 52;
constexpr std::uint64_t kFirstEmptyFoundationBit = std::uint64_t{1} << 56;
constexpr std::uint64_t kEmptiesBit = std::uint64_t{1} << 57;
struct Deps {
    std::uint64_t bits = 0;
};

// Lookups of one desk state that every card's search shares: which pile each top card and each
// pile head belongs to, which piles are empty, which foundation holds each suit.
struct Lookup {
    std::int8_t topPile[52];
    std::int8_t headPile[52];
    // Per suit: the rank its foundation takes next (0 while no foundation holds the suit) and
    // that foundation (the first empty one for an Ace), so that the test is one compare.
    std::int8_t nextRank[4];
    std::int8_t upTarget[4];
    std::uint8_t emptyPiles;  // bit q: pile q is empty

    explicit Lookup(const FastSolver::Desk& d) {
        std::memset(topPile, -1, sizeof topPile);
        std::memset(headPile, -1, sizeof headPile);
        emptyPiles = 0;
        for (int q = 0; q < 7; ++q) {
            if (d.count[q] == 0) {
                emptyPiles |= static_cast<std::uint8_t>(1u << q);
                continue;
            }
            topPile[d.pile[q][d.count[q] - 1]] = static_cast<std::int8_t>(q);
            headPile[d.pile[q][d.down[q]]] = static_cast<std::int8_t>(q);
        }
        LearnFoundations(d);
    }

    // Keeping the lookups in step with a move: forget a pile before it changes, learn it after.
    void ForgetPile(const FastSolver::Desk& d, int q) {
        if (d.count[q] == 0) return;
        topPile[d.pile[q][d.count[q] - 1]] = -1;
        headPile[d.pile[q][d.down[q]]] = -1;
    }
    void LearnPile(const FastSolver::Desk& d, int q) {
        if (d.count[q] == 0) {
            emptyPiles |= static_cast<std::uint8_t>(1u << q);
            return;
        }
        emptyPiles &= static_cast<std::uint8_t>(~(1u << q));
        topPile[d.pile[q][d.count[q] - 1]] = static_cast<std::int8_t>(q);
        headPile[d.pile[q][d.down[q]]] = static_cast<std::int8_t>(q);
    }
    // An Ace never leaves its foundation, so a suit without one always finds an empty one.
    void LearnFoundations(const FastSolver::Desk& d) {
        std::int8_t firstEmpty = -1;
        for (int k = 3; k >= 0; --k) {
            if (d.fcount[k] == 0) firstEmpty = static_cast<std::int8_t>(k);
        }
        for (int s = 0; s < 4; ++s) {
            nextRank[s] = 0;
            upTarget[s] = firstEmpty;
        }
        for (int k = 0; k < 4; ++k) {
            if (d.fcount[k] == 0) continue;
            nextRank[d.fsuit[k]] = static_cast<std::int8_t>(d.fcount[k]);
            upTarget[d.fsuit[k]] = static_cast<std::int8_t>(k);
        }
    }

    std::uint8_t Empties(Deps& dep) const {
        dep.bits |= kEmptiesBit;
        return emptyPiles;
    }

    // The (at most two) piles whose top takes `card` by the tableau rule, in pile order.
    int Targets(int card, int* out, Deps& dep) const {
        const int rank = Rank(card) + 1;
        if (rank > 12) return 0;
        const int base = rank * 4 + ((card & 2) ? 0 : 2);
        dep.bits |= std::uint64_t{3} << base;
        const int a = topPile[base];
        const int b = topPile[base + 1];
        if (a >= 0 && b >= 0) {
            out[0] = a < b ? a : b;
            out[1] = a < b ? b : a;
            return 2;
        }
        int n = 0;
        if (a >= 0) out[n++] = a;
        if (b >= 0) out[n++] = b;
        return n;
    }

    // The foundation `card` goes to (-1 none), for a card allowed to go up.
    int Foundation(int card, Deps& dep) const {
        dep.bits |= card <= 3 ? kFirstEmptyFoundationBit : std::uint64_t{1} << (kSuitBit + (card & 3));
        const int s = card & 3;
        return nextRank[s] == Rank(card) ? upTarget[s] : -1;
    }
};

// Would the move finder list any move for the pile card at (p, j) if it were the pile's top card?
// Both tableau targets of a card have the same rank, so either both are blocked by the card under
// it (a twin run that must move first) or neither: the recursion down the run is a loop.
inline bool HasMoveAsTop(const FastSolver::Desk& d, const Lookup& L, int p, int j, Deps& dep) {
    for (;; --j) {
        const int c = d.pile[p][j];
        if (L.Foundation(c, dep) >= 0) return true;
        if (c >= 48) return j > 0 && (L.Empties(dep) & ~(1u << p)) != 0;
        int targets[2];
        const int n = L.Targets(c, targets, dep);
        if (n == 0 || (n == 1 && targets[0] == p)) return false;
        const bool underIsTarget = j > 0 && j - 1 >= d.down[p] && Rank(d.pile[p][j - 1]) == Rank(c) + 1;
        if (!underIsTarget) return true;
    }
}

// Would the move finder list any move for card `h` if it lay on the waste?
bool HasMoveAsWaste(const Lookup& L, int h) {
    Deps ignored;
    if (L.Foundation(h, ignored) >= 0) return true;
    if (h >= 48) return L.emptyPiles != 0;
    int targets[2];
    return L.Targets(h, targets, ignored) > 0;
}

inline void Add(FastSolver::Cand*& out, int id, int status, int fromLoc, int fromIndex, int toLoc, int toIndex) {
    *out++ = FastSolver::Cand{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(fromLoc),
                              static_cast<std::uint8_t>(fromIndex), static_cast<std::uint8_t>(toLoc), static_cast<std::uint8_t>(toIndex)};
}

// 1. The face-up cards of pile p, deepest first (the list's part for pile p): the moves of the
// face-up card at (p, i), which depend on nothing above it but whether it is the top card.
// `top`: the card is the pile's top card (known to the caller, who lists the top card last).
template <bool top>
inline FastSolver::Cand* CardMovesOf(const FastSolver::Desk& d, const Lookup& L, int p, int i, FastSolver::Cand* out, Deps& dep) {
    const int c = d.pile[p][i];
    constexpr int status = top ? kTopOfPile : kShowedInPile;
    if constexpr (top) {
        const int k = L.Foundation(c, dep);
        if (k >= 0) {
            Add(out, c, status, p, i, 7 + k, d.fcount[k]);
            if (c <= 3) return out;  // an Ace gets its foundation move only
        }
    }
    if (i > d.down[p]) {
        // The card lies on a face-up card one rank higher of the other colour (every face-up
        // run is built so), and the only other such card is that one's twin: the run can move
        // only onto the twin, and then only when the card it uncovers can move itself.
        const int twin = d.pile[p][i - 1] ^ 1;
        dep.bits |= std::uint64_t{1} << twin;
        const int q = L.topPile[twin];
        if (q >= 0 && HasMoveAsTop(d, L, p, i - 1, dep)) Add(out, c, status, p, i, q, d.count[q]);
        return out;
    }
    if (c >= 48) {
        if (i > 0) {
            const unsigned empties = L.Empties(dep);
            for (int q = 0; q < 7; ++q) {
                if (q != p && (empties >> q & 1)) Add(out, c, status, p, i, q, 0);
            }
        }
        return out;
    }
    // The first face-up card lies on a face-down one: no twin filter.
    int targets[2];
    const int m = L.Targets(c, targets, dep);
    for (int t = 0; t < m; ++t) Add(out, c, status, p, i, targets[t], d.count[targets[t]]);
    return out;
}

FastSolver::Cand* PileMovesOf(const FastSolver::Desk& d, const Lookup& L, int p, FastSolver::Cand* out, Deps& dep) {
    const int n = d.count[p];
    for (int i = d.down[p]; i < n - 1; ++i) out = CardMovesOf<false>(d, L, p, i, out, dep);
    if (n > d.down[p]) out = CardMovesOf<true>(d, L, p, n - 1, out, dep);
    return out;
}

// 2. The top card of the waste.
inline FastSolver::Cand* WasteMoves(const FastSolver::Desk& d, const Lookup& L, FastSolver::Cand* out) {
    if (d.wasteCount == 0) return out;
    Deps ignored;
    const int c = d.waste[d.wasteCount - 1];
    const int i = d.wasteCount - 1;
    const int k = L.Foundation(c, ignored);
    if (k >= 0) {
        Add(out, c, kInWaste, kWasteCode, i, 7 + k, d.fcount[k]);
        if (c <= 3) return out;
    }
    if (c >= 48) {
        for (int q = 0; q < 7; ++q) {
            if (L.emptyPiles >> q & 1) Add(out, c, kInWaste, kWasteCode, i, q, 0);
        }
        return out;
    }
    int targets[2];
    const int m = L.Targets(c, targets, ignored);
    for (int t = 0; t < m; ++t) Add(out, c, kInWaste, kWasteCode, i, targets[t], d.count[targets[t]]);
    return out;
}

// 3. Foundation cards back to the tableau, only to make room for a pile head that is stuck.
FastSolver::Cand* FoundationMoves(const FastSolver::Desk& d, const Lookup& L, FastSolver::Cand* out) {
    Deps ignored;
    for (int k = 0; k < 4; ++k) {
        if (d.fcount[k] == 0) continue;
        const int c = FoundationTop(d, k);
        if (c <= 3) continue;  // no pile head ranks below an Ace
        // Useful only for a pile head one rank lower, of the other colour, with no move of its own;
        // the test does not depend on the target, so either every target is listed or none.
        const int base = (Rank(c) - 1) * 4 + ((c & 2) ? 0 : 2);
        const bool useful = (L.headPile[base] >= 0 && !HasMoveAsWaste(L, base)) ||
                            (L.headPile[base + 1] >= 0 && !HasMoveAsWaste(L, base + 1));
        if (!useful) continue;
        const int i = d.fcount[k] - 1;
        if (c >= 48) {
            for (int q = 0; q < 7; ++q) {
                if (L.emptyPiles >> q & 1) Add(out, c, kInFoundation, 7 + k, i, q, 0);
            }
            continue;
        }
        int targets[2];
        const int m = L.Targets(c, targets, ignored);
        for (int t = 0; t < m; ++t) Add(out, c, kInFoundation, 7 + k, i, targets[t], d.count[targets[t]]);
    }
    return out;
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
    const Lookup L(d);
    Cand* out = begin;
    for (int p = 0; p < 7; ++p) {
        Deps dep;
        out = PileMovesOf(d, L, p, out, dep);
    }
    out = WasteMoves(d, L, out);
    if (isFoudationMoveDown) out = FoundationMoves(d, L, out);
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
    m_taken.clear();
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
    std::uint64_t movedCards = 0;  // cards with a move in the taken set: only they can repeat one
    const Cand marker{0, kInFoundation, kWasteCode, 0, kWasteCode, 0};

    // Incremental move list: a stock draw changes only the waste, so the pile and foundation
    // parts of the list (and the lookups) stay valid until a card moves. Each face-up card's
    // moves are kept with what they were worked out from (cumulated up the pile); after a move,
    // a pile is listed again only from its first card whose moves looked at something the move
    // changed, or from the cards the move took away, uncovered or covered.
    //
    // The loop filter is applied when a card is listed, not at every step: a move repeats a taken
    // one only if it starts where that one started, and the card there is listed again after the
    // move; a waste card never repeats a move (it leaves the waste once). Only the undo of the
    // last move is left to every step, and it can only be among the moves of the card just moved.
    Cand pileCache[7][kPerPile];
    std::uint8_t cardEnd[7][20];    // where the moves of the card at (p, i) end in the pile's part
    std::uint64_t depUpTo[7][20];   // what the moves of the pile's face-up cards up to i looked at
    int pileCount[7] = {0};
    std::uint64_t pileDeps[7] = {0};  // what all of the pile's listed moves looked at
    int relistFrom[7] = {0, 0, 0, 0, 0, 0, 0};
    unsigned relistMask = 0x7F;          // piles to list again
    Cand foundationPart[32];
    int foundationCount = 0;
    int pileTotal = 0;
    int reverseAt = -1;       // the undo of the last move in the piles-then-foundation order, until a draw
    int listedShown = 0;      // listed moves less the undo
    int perTarget[11] = {0};  // listed moves per target, kept in step as parts are listed again
    int pairs = 0;            // pairs of listed moves with the same target
    Cand wasteMoves[8];
    bool dirty = true;
    Lookup lookup(m_desk);
    int moves = 0;
    bool sure = false;
    int idle = 0;
    bool lastMoved = false;  // the last step moved a card (so its undo is barred)
    auto filterTaken = [&](Cand* begin, Cand* end) {
        Cand* kept = begin;
        for (Cand* c = begin; c != end; ++c) {
            if ((movedCards >> c->id & 1) && Taken(KeyOf(*c))) continue;
            *kept++ = *c;
        }
        return kept;
    };
    while (moves < settings.maxStep) {
        if (dirty) {  // only a card move changes the desk, and with it whether the game is sure
            for (; relistMask != 0; relistMask &= relistMask - 1) {
                const int p = __builtin_ctz(relistMask);
                const int down = m_desk.down[p];
                const int n = m_desk.count[p];
                const int v = std::min(std::max(relistFrom[p], down), n);
                Cand* out = pileCache[p] + (v > down ? cardEnd[p][v - 1] : 0);
                for (const Cand* m = out; m != pileCache[p] + pileCount[p]; ++m) pairs -= --perTarget[m->toLoc];
                Deps dep{v > down ? depUpTo[p][v - 1] : 0};
                for (int i = v; i < n; ++i) {
                    Cand* const start = out;
                    out = i < n - 1 ? CardMovesOf<false>(m_desk, lookup, p, i, out, dep) : CardMovesOf<true>(m_desk, lookup, p, i, out, dep);
                    if (movedCards != 0) out = filterTaken(start, out);
                    for (const Cand* m = start; m != out; ++m) pairs += perTarget[m->toLoc]++;
                    cardEnd[p][i] = static_cast<std::uint8_t>(out - pileCache[p]);
                    depUpTo[p][i] = dep.bits;
                }
                pileCount[p] = static_cast<int>(out - pileCache[p]);
                pileDeps[p] = n > down ? depUpTo[p][n - 1] : 0;
            }
            for (int j = 0; j < foundationCount; ++j) pairs -= --perTarget[foundationPart[j].toLoc];
            foundationCount = 0;
            // Only a foundation card above an Ace can go back.
            const bool anyBack = (m_desk.fcount[0] | m_desk.fcount[1] | m_desk.fcount[2] | m_desk.fcount[3]) > 1;
            if (!sure && anyBack) foundationCount = static_cast<int>(filterTaken(foundationPart, FoundationMoves(m_desk, lookup, foundationPart)) - foundationPart);
            dirty = false;
            for (int j = 0; j < foundationCount; ++j) pairs += perTarget[foundationPart[j].toLoc]++;
            pileTotal = pileCount[0] + pileCount[1] + pileCount[2] + pileCount[3] + pileCount[4] + pileCount[5] + pileCount[6];
            reverseAt = -1;
            if (lastMoved) {
                const Cand last = m_taken.back();
                if (last.toLoc <= 6) {
                    const int q = last.toLoc;
                    const int i = last.toIndex;
                    int at = 0;
                    for (int p = 0; p < q; ++p) at += pileCount[p];
                    const int begin = i > m_desk.down[q] ? cardEnd[q][i - 1] : 0;
                    for (int j = begin; j < cardEnd[q][i]; ++j) {
                        const Cand& c = pileCache[q][j];
                        if (c.id == last.id && c.toLoc == last.fromLoc) reverseAt = at + j;
                    }
                } else {
                    for (int j = 0; j < foundationCount; ++j) {
                        const Cand& c = foundationPart[j];
                        if (c.id == last.id && c.toLoc == last.fromLoc && c.fromLoc == last.toLoc) reverseAt = pileTotal + j;
                    }
                }
            }
            listedShown = pileTotal + foundationCount - (reverseAt >= 0 ? 1 : 0);
        }
        const int wasteCount = static_cast<int>(WasteMoves(m_desk, lookup, wasteMoves) - wasteMoves);

        // The move finder's list (piles, waste, foundations) through the loop filter.
        const int skip = reverseAt;
        const int n = listedShown + wasteCount;

        for (int k = 0; k < challengeCount; ++k) {
            if (m_challengeStep[k] == -1 && IsSeen(k)) m_challengeStep[k] = static_cast<int>(m_taken.size());
        }

        if (n == 0) {
            if (idle > 26) break;
            Roll(m_desk, settings.draw1);
            m_taken.push_back(marker);
            lastMoved = false;
            reverseAt = -1;
            listedShown = pileTotal + foundationCount;
            ++idle;
        } else {
            // Pairs with the same target: those among the listed moves, and each waste move
            // (the waste card's targets differ from each other) with every listed move to its target.
            const int skipTarget = skip >= 0 ? m_taken.back().fromLoc : -1;  // the undo goes back there
            m_splitChoice += skip >= 0 ? pairs - (perTarget[skipTarget] - 1) : pairs;
            for (int j = 0; j < wasteCount; ++j) {
                const int t = wasteMoves[j].toLoc;
                m_splitChoice += perTarget[t] - (t == skipTarget ? 1 : 0);
            }
            const int r = rng.Range(n);
            const int pileShown = pileTotal - (skip >= 0 && skip < pileTotal ? 1 : 0);
            Cand c;
            if (r >= pileShown && r < pileShown + wasteCount) {
                c = wasteMoves[r - pileShown];
            } else {
                int at = r < pileShown ? r : r - wasteCount;
                if (skip >= 0 && at >= skip) ++at;
                if (at >= pileTotal) {
                    c = foundationPart[at - pileTotal];
                } else {
                    int p = 0;
                    while (at >= pileCount[p]) at -= pileCount[p++];
                    c = pileCache[p][at];
                }
            }
            ++moves;
            if (c.fromLoc == kWasteCode && c.id >= 48 && rng.Range(2) == 1) {
                Roll(m_desk, settings.draw1);
                m_taken.push_back(marker);
                lastMoved = false;
                reverseAt = -1;
                listedShown = pileTotal + foundationCount;
                idle = 0;
            } else {
                if (firstFromFoundation < 0 && c.fromLoc >= 7 && c.fromLoc <= 10) firstFromFoundation = static_cast<int>(m_taken.size());
                m_taken.push_back(c);
                lastMoved = true;
                MarkTaken(KeyOf(c));
                movedCards |= std::uint64_t{1} << c.id;
                if (c.toLoc >= 7 && c.toLoc <= 10) {
                    m_foundationOrder.push_back(c.id);
                    m_foundationOrderMove.push_back(static_cast<int>(m_taken.size()));
                }
                // What the move changes: the tops of the piles it leaves and lands on, which piles
                // are empty, and the foundation of its suit.
                const int from = c.fromLoc <= 6 ? c.fromLoc : -1;
                const int to = c.toLoc <= 6 ? c.toLoc : -1;
                const int toCountBefore = to >= 0 ? m_desk.count[to] : 0;
                std::uint64_t changed = 0;
                auto noteTop = [&](int q) {
                    if (q >= 0 && m_desk.count[q] > 0) changed |= std::uint64_t{1} << m_desk.pile[q][m_desk.count[q] - 1];
                };
                noteTop(from);  // a pile a card leaves is never empty
                noteTop(to);
                const std::uint8_t emptiesBefore = lookup.emptyPiles;
                if (from >= 0) lookup.ForgetPile(m_desk, from);
                if (to >= 0) lookup.ForgetPile(m_desk, to);
                ApplyMove(m_desk, c);
                if (from >= 0) lookup.LearnPile(m_desk, from);
                if (to >= 0) lookup.LearnPile(m_desk, to);
                noteTop(from);
                // The new top of the pile landed on is the old top of the pile left, or the card
                // from the waste or a foundation.
                if (to >= 0 && from < 0) changed |= std::uint64_t{1} << c.id;
                if (lookup.emptyPiles != emptiesBefore) changed |= kEmptiesBit;
                const bool foundation = (c.toLoc >= 7 && c.toLoc <= 10) || (c.fromLoc >= 7 && c.fromLoc <= 10);
                if (foundation) {
                    changed |= std::uint64_t{1} << (kSuitBit + (c.id & 3));
                    if (c.id <= 3) changed |= kFirstEmptyFoundationBit;
                    lookup.LearnFoundations(m_desk);
                }
                // Piles listed again: those whose kept cards looked at something the move changed
                // (from the first such card), the pile left (from its new top) and the pile landed
                // on (from its old top).
                auto relistPile = [&](int p, int keep) {
                    const int down = m_desk.down[p];
                    int first = keep;
                    if (keep > down && (depUpTo[p][keep - 1] & changed)) {
                        first = down;
                        while (!(depUpTo[p][first] & changed)) ++first;
                    }
                    relistMask |= static_cast<unsigned>(1u << p);
                    relistFrom[p] = first;
                };
                unsigned hit = 0;
                for (int p = 0; p < 7; ++p) hit |= static_cast<unsigned>((pileDeps[p] & changed) != 0) << p;
                if (from >= 0) hit &= ~(1u << from);
                if (to >= 0) hit &= ~(1u << to);
                for (; hit != 0; hit &= hit - 1) relistPile(__builtin_ctz(hit), m_desk.count[__builtin_ctz(hit)]);
                if (from >= 0) relistPile(from, c.fromIndex > 0 ? c.fromIndex - 1 : 0);
                if (to >= 0) relistPile(to, toCountBefore > 0 ? toCountBefore - 1 : 0);
                dirty = true;
                idle = 0;
            }
        }

        // A stock draw changes neither the face-down cards, nor the cards left to draw, nor the
        // foundations: only a card move can make the game sure or won.
        if (!lastMoved) continue;
        if (!sure) sure = m_desk.faceDown == 0 && (settings.draw1 || m_desk.wasteCount + (m_desk.stockEnd - m_desk.stockBegin) < 2);
        if (m_desk.fcount[0] == 13 && m_desk.fcount[1] == 13 && m_desk.fcount[2] == 13 && m_desk.fcount[3] == 13) {
            if (keep) KeepWin(firstFromFoundation);
            return true;
        }
    }
    return false;
}

void FastSolver::KeepWin(int firstFromFoundation) {
    MeasureResult& r = *m_result;
    const int size = static_cast<int>(m_taken.size());
    std::size_t slot = r.AllWinMove.size();
    if (r.shortestOnly) {
        WinTally& t = r.tally;
        t.minSteps = t.wins == 0 ? size : std::min(t.minSteps, size);
        t.maxSteps = t.wins == 0 ? size : std::max(t.maxSteps, size);
        ++t.wins;
        t.steps += size;
        t.choices += m_splitChoice;
        // Only a strictly shorter win replaces the kept one: the first shortest stays.
        if (!r.AllWinMove.empty() && size >= static_cast<int>(r.AllWinMove[0]._list.size())) return;
        slot = 0;
    }
    if (slot == r.AllWinMove.size()) {
        r.AllWinMove.emplace_back();
        r.AllFoundationOrder.emplace_back();
        r.AllFoundationOrderMove.emplace_back();
        r.AllSeeChallengeStep.emplace_back();
        r.AllMoveFromFoudation.push_back(0);
        r.OpenInvisibleCard.push_back(-1);
    }
    SolverMoveList& line = r.AllWinMove[slot];
    line.SplitChoice = m_splitChoice;
    line._list.clear();
    line._list.reserve(m_taken.size());
    for (const Cand& t : m_taken) {
        line._list.push_back(t.toLoc == kWasteCode ? SolverMove::StockDraw()
                                                   : SolverMove{{t.id, t.fromStatus, t.fromLoc, t.fromIndex},
                                                                {t.id, t.fromStatus, t.toLoc, t.toIndex}});
    }
    r.AllFoundationOrder[slot] = m_foundationOrder;
    r.AllFoundationOrderMove[slot] = m_foundationOrderMove;
    r.AllSeeChallengeStep[slot] = m_challengeStep;
    r.AllMoveFromFoudation[slot] = firstFromFoundation;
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
    return MeasureInto(deskCode, challenges, settings, rng, false);
}

MeasureResult FastSolver::MeasureShortest(const std::vector<int>& deskCode, const std::vector<ChallengeCardInfo>& challenges,
                                          const MeasureSettings& settings, SolverRng& rng) {
    return MeasureInto(deskCode, challenges, settings, rng, true);
}

MeasureResult FastSolver::MeasureInto(const std::vector<int>& deskCode, const std::vector<ChallengeCardInfo>& challenges,
                                      const MeasureSettings& settings, SolverRng& rng, bool shortestOnly) {
    MeasureResult result;
    result.shortestOnly = shortestOnly;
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
    m_taken.reserve(static_cast<std::size_t>(std::min(settings.maxStep, 100000)) * 2 + 64);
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
