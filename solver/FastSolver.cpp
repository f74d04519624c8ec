#include "solver/FastSolver.h"

#include <algorithm>
#include <cstring>

namespace solver {

namespace {

inline int Rank(int id) { return id >> 2; }
inline int FoundationTop(const FastSolver::Desk& d, int k) { return (d.fcount[k] - 1) * 4 + d.fsuit[k]; }
inline std::uint64_t Bit(int card) { return std::uint64_t{1} << card; }

// Card sets as 52-bit words (bit = card ID = rank * 4 + suit, the suit's bit 1 its colour).
constexpr std::uint64_t kAllCards = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kKings = std::uint64_t{0xF} << 48;
constexpr std::uint64_t kEvenBits = 0x5555555555555555ULL;
constexpr std::uint64_t kLowPairs = 0x3333333333333333ULL;
// Each card's twin: the other card of its rank and colour.
inline std::uint64_t Twins(std::uint64_t s) { return ((s & kEvenBits) << 1) | ((s >> 1) & kEvenBits); }
// Both cards of the other colour at the same rank as each card of `s`.
inline std::uint64_t OtherColour(std::uint64_t s) {
    const std::uint64_t flipped = ((s & kLowPairs) << 2) | ((s >> 2) & kLowPairs);
    return flipped | Twins(flipped);
}
// The cards the tableau rule lets onto some card of `s`, and the cards that take some card of `s`.
inline std::uint64_t Accepted(std::uint64_t s) { return OtherColour(s) >> 4; }
inline std::uint64_t Takers(std::uint64_t s) { return (OtherColour(s) << 4) & kAllCards; }

// Lookups of one desk state that every card's search shares, kept in step with each move:
// which pile each top card and each pile head belongs to, which piles are empty, which
// foundation holds each suit, where every pile card lies, and the same facts as card sets, so
// that which cards can move at all takes a few word operations and only those are searched.
struct Lookup {
    std::int8_t topPile[52];
    std::int8_t headPile[52];
    std::uint8_t place[52];  // pile << 5 | index, for the cards in the piles
    // Per suit: the rank its foundation takes next (0 while no foundation holds the suit) and
    // that foundation (the first empty one for an Ace), so that the test is one compare.
    std::int8_t nextRank[4];
    std::int8_t upTarget[4];
    std::uint8_t emptyPiles;     // bit q: pile q is empty
    std::uint64_t tops = 0;      // every pile's top card
    std::uint64_t heads = 0;     // every pile's first face-up card
    std::uint64_t deepHeads = 0; // the heads that lie on face-down cards
    std::uint64_t faceUp = 0;    // every face-up pile card
    std::uint64_t nextUp = 0;    // per suit, the card its foundation takes next
    std::uint64_t foundationTops = 0;  // the top card of each foundation above its Ace
    std::uint64_t onTops = 0;    // the cards the tableau rule lets onto some pile top (Settle)

    explicit Lookup(const FastSolver::Desk& d) {
        std::memset(topPile, -1, sizeof topPile);
        std::memset(headPile, -1, sizeof headPile);
        emptyPiles = 0;
        for (int q = 0; q < 7; ++q) {
            LearnPile(d, q);
            Place(d, q, 0);
            for (int j = d.down[q]; j < d.count[q]; ++j) faceUp |= Bit(d.pile[q][j]);
        }
        LearnFoundations(d);
        Settle();
    }

    // After a move's changes: what several searches derive from the pile tops.
    void Settle() { onTops = Accepted(tops); }

    // Keeping the lookups in step with a move: forget a pile before it changes, learn it after.
    void ForgetPile(const FastSolver::Desk& d, int q) {
        if (d.count[q] == 0) return;
        const int top = d.pile[q][d.count[q] - 1];
        const int head = d.pile[q][d.down[q]];
        topPile[top] = -1;
        headPile[head] = -1;
        tops &= ~Bit(top);
        heads &= ~Bit(head);
        deepHeads &= ~Bit(head);
    }
    void LearnPile(const FastSolver::Desk& d, int q) {
        if (d.count[q] == 0) {
            emptyPiles |= static_cast<std::uint8_t>(1u << q);
            return;
        }
        emptyPiles &= static_cast<std::uint8_t>(~(1u << q));
        const int top = d.pile[q][d.count[q] - 1];
        const int head = d.pile[q][d.down[q]];
        topPile[top] = static_cast<std::int8_t>(q);
        headPile[head] = static_cast<std::int8_t>(q);
        tops |= Bit(top);
        heads |= Bit(head);
        deepHeads |= Bit(head) & (d.down[q] > 0 ? ~std::uint64_t{0} : 0);
    }
    // The cards of pile q from index `first` up.
    void Place(const FastSolver::Desk& d, int q, int first) {
        for (int j = first; j < d.count[q]; ++j) place[d.pile[q][j]] = static_cast<std::uint8_t>(q << 5 | j);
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
        foundationTops = 0;
        for (int k = 0; k < 4; ++k) {
            if (d.fcount[k] == 0) continue;
            nextRank[d.fsuit[k]] = static_cast<std::int8_t>(d.fcount[k]);
            upTarget[d.fsuit[k]] = static_cast<std::int8_t>(k);
            if (d.fcount[k] > 1) foundationTops |= Bit(FoundationTop(d, k));
        }
        nextUp = 0;
        for (int s = 0; s < 4; ++s) {
            if (nextRank[s] < 13) nextUp |= Bit(nextRank[s] * 4 + s);
        }
    }

    // A card above an Ace went up to its foundation, or came down from it: only its suit changes.
    void CardUp(int c) {
        nextRank[c & 3] = static_cast<std::int8_t>(Rank(c) + 1);
        nextUp = (nextUp & ~Bit(c)) | (c < 48 ? Bit(c + 4) : 0);
        foundationTops = (foundationTops & ~(c >= 8 ? Bit(c - 4) : 0)) | Bit(c);
    }
    void CardDown(int c) {
        nextRank[c & 3] = static_cast<std::int8_t>(Rank(c));
        nextUp = (nextUp & ~(c < 48 ? Bit(c + 4) : 0)) | Bit(c);
        foundationTops = (foundationTops & ~Bit(c)) | (c >= 8 ? Bit(c - 4) : 0);
    }

    // The cards that would have a move on the waste: the waste's part of the list is searched
    // only for them.
    std::uint64_t WasteMovable() const { return nextUp | onTops | (emptyPiles != 0 ? kKings : 0); }

    // The (at most two) piles whose top takes `card` by the tableau rule, in pile order.
    int Targets(int card, int* out) const {
        const int rank = Rank(card) + 1;
        if (rank > 12) return 0;
        const int base = rank * 4 + ((card & 2) ? 0 : 2);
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
    int Foundation(int card) const {
        const int s = card & 3;
        return nextRank[s] == Rank(card) ? upTarget[s] : -1;
    }

    // The pile cards that have at least one move in the move finder's list, as one bit per index
    // in `at[pile]`: a top card that can go up, a head with a pile top to go on (a King: an empty
    // pile, when it lies on face-down cards), and a card on a face-up card whose twin is a pile
    // top. Every other card has none; each card found is still searched in full.
    // Answers the piles that have any.
    unsigned MovableCards(std::uint32_t (&at)[7]) const {
        std::uint64_t cards = (tops & nextUp) | (heads & ~kKings & onTops);
        if (emptyPiles != 0) cards |= deepHeads & kKings;
        // The card under such a card must have a move itself were it on top, so a move at least.
        std::uint64_t under = faceUp & ~tops & Twins(tops) & (nextUp | kKings | onTops);
        unsigned piles = 0;
        for (; cards != 0; cards &= cards - 1) {
            const int where = place[__builtin_ctzll(cards)];
            at[where >> 5] |= 1u << (where & 31);
            piles |= 1u << (where >> 5);
        }
        for (; under != 0; under &= under - 1) {
            const int where = place[__builtin_ctzll(under)];
            at[where >> 5] |= 2u << (where & 31);
            piles |= 1u << (where >> 5);
        }
        return piles;
    }

    // Whether some pile head without a move of its own lies one rank below a foundation card of
    // the other colour: only then can a foundation card be listed to come down.
    bool AnyStuckHeadUnderFoundation() const {
        const std::uint64_t stuck = heads & ~nextUp & ~onTops;
        return (foundationTops & Takers(stuck)) != 0;
    }
};

// Would the move finder list any move for the pile card at (p, j) if it were the pile's top card?
// Both tableau targets of a card have the same rank, so either both are blocked by the card under
// it (a twin run that must move first) or neither: the recursion down the run is a loop.
inline bool HasMoveAsTop(const FastSolver::Desk& d, const Lookup& L, int p, int j) {
    for (;; --j) {
        const int c = d.pile[p][j];
        if (L.Foundation(c) >= 0) return true;
        if (c >= 48) return j > 0 && (L.emptyPiles & ~(1u << p)) != 0;
        int targets[2];
        const int n = L.Targets(c, targets);
        if (n == 0 || (n == 1 && targets[0] == p)) return false;
        const bool underIsTarget = j > 0 && j - 1 >= d.down[p] && Rank(d.pile[p][j - 1]) == Rank(c) + 1;
        if (!underIsTarget) return true;
    }
}

// Would the move finder list any move for card `h` if it lay on the waste?
bool HasMoveAsWaste(const Lookup& L, int h) {
    if (L.Foundation(h) >= 0) return true;
    if (h >= 48) return L.emptyPiles != 0;
    int targets[2];
    return L.Targets(h, targets) > 0;
}

inline void Add(FastSolver::Cand*& out, int id, int status, int fromLoc, int fromIndex, int toLoc, int toIndex) {
    *out++ = FastSolver::Cand{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(fromLoc),
                              static_cast<std::uint8_t>(fromIndex), static_cast<std::uint8_t>(toLoc), static_cast<std::uint8_t>(toIndex)};
}

// 1. The face-up cards of pile p, deepest first (the list's part for pile p): the moves of the
// face-up card at (p, i), which depend on nothing above it but whether it is the top card.
// `top`: the card is the pile's top card.
template <bool top>
inline FastSolver::Cand* CardMovesOf(const FastSolver::Desk& d, const Lookup& L, int p, int i, FastSolver::Cand* out) {
    const int c = d.pile[p][i];
    constexpr int status = top ? kTopOfPile : kShowedInPile;
    if constexpr (top) {
        const int k = L.Foundation(c);
        if (k >= 0) {
            Add(out, c, status, p, i, 7 + k, d.fcount[k]);
            if (c <= 3) return out;  // an Ace gets its foundation move only
        }
    }
    if (i > d.down[p]) {
        // The card lies on a face-up card one rank higher of the other colour (every face-up
        // run is built so), and the only other such card is that one's twin: the run can move
        // only onto the twin, and then only when the card it uncovers can move itself.
        const int q = L.topPile[d.pile[p][i - 1] ^ 1];
        if (q >= 0 && HasMoveAsTop(d, L, p, i - 1)) Add(out, c, status, p, i, q, d.count[q]);
        return out;
    }
    if (c >= 48) {
        if (i > 0) {
            for (int q = 0; q < 7; ++q) {
                if (q != p && (L.emptyPiles >> q & 1)) Add(out, c, status, p, i, q, 0);
            }
        }
        return out;
    }
    // The first face-up card lies on a face-down one: no twin filter.
    int targets[2];
    const int m = L.Targets(c, targets);
    for (int t = 0; t < m; ++t) Add(out, c, status, p, i, targets[t], d.count[targets[t]]);
    return out;
}

// The piles' part of the list: only the cards that can move are searched, in the list's order.
FastSolver::Cand* PileMoves(const FastSolver::Desk& d, const Lookup& L, FastSolver::Cand* out) {
    std::uint32_t at[7] = {0, 0, 0, 0, 0, 0, 0};
    for (unsigned piles = L.MovableCards(at); piles != 0; piles &= piles - 1) {
        const int p = __builtin_ctz(piles);
        const int last = d.count[p] - 1;
        for (std::uint32_t m = at[p]; m != 0; m &= m - 1) {
            const int i = __builtin_ctz(m);
            out = i == last ? CardMovesOf<true>(d, L, p, i, out) : CardMovesOf<false>(d, L, p, i, out);
        }
    }
    return out;
}

// 2. The top card of the waste.
inline FastSolver::Cand* WasteMoves(const FastSolver::Desk& d, const Lookup& L, FastSolver::Cand* out) {
    if (d.wasteCount == 0) return out;
    const int c = d.waste[d.wasteCount - 1];
    const int i = d.wasteCount - 1;
    const int k = L.Foundation(c);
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
    const int m = L.Targets(c, targets);
    for (int t = 0; t < m; ++t) Add(out, c, kInWaste, kWasteCode, i, targets[t], d.count[targets[t]]);
    return out;
}

// 3. Foundation cards back to the tableau, only to make room for a pile head that is stuck.
FastSolver::Cand* FoundationMoves(const FastSolver::Desk& d, const Lookup& L, FastSolver::Cand* out) {
    if (!L.AnyStuckHeadUnderFoundation()) return out;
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
        const int m = L.Targets(c, targets);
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
    Cand* out = PileMoves(d, L, begin);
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
        static_assert(19 + kRunCopy <= kPileRoom);
        std::memcpy(&d.pile[to][d.count[to]], &d.pile[p][i], kRunCopy);
        d.count[to] = static_cast<std::uint8_t>(d.count[to] + d.count[p] - i);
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
        // One fixed-size copy (the arrays have room past the 24 cards); only the counts say how many.
        const int n = std::min(draw1 ? 1 : 3, d.stockEnd - d.stockBegin);
        std::memcpy(&d.waste[d.wasteCount], &d.stock[d.stockBegin], 4);
        d.wasteCount = static_cast<std::uint8_t>(d.wasteCount + n);
        d.stockBegin = static_cast<std::uint8_t>(d.stockBegin + n);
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

    // A stock draw changes only the waste, so the piles' and foundations' part of the list stays
    // valid until a card moves; then it is listed again, searching only the cards that can move
    // (a move or two out of some twenty face-up cards), and the loop filter with it. The undo of
    // the last move is kept in the list and left out by position, as a draw lets it back in.
    Cand listed[kMaxCands];
    int pileTotal = 0;        // the piles' moves, then the foundations' up to listedCount
    int listedCount = 0;
    int reverseAt = -1;       // the undo of the last move in the list, until a draw
    int listedShown = 0;      // listed moves less the undo
    int perTarget[11] = {0};  // listed moves per target
    int pairs = 0;            // pairs of listed moves with the same target
    Cand wasteMoves[8];
    bool dirty = true;
    Lookup lookup(m_desk);
    std::uint64_t wasteMovable = 0;
    int moves = 0;
    bool sure = false;
    int idle = 0;
    bool lastMoved = false;  // the last step moved a card (so its undo is barred)
    auto filterTaken = [&](Cand* begin, Cand* end) {
        if (movedCards == 0) return end;
        Cand* kept = begin;
        for (Cand* c = begin; c != end; ++c) {
            const bool repeats = (movedCards >> c->id & 1) && Taken(KeyOf(*c));
            *kept = *c;
            kept += repeats ? 0 : 1;
        }
        return kept;
    };
    while (moves < settings.maxStep) {
        if (dirty) {  // only a card move changes the desk, and with it whether the game is sure
            Cand* out = filterTaken(listed, PileMoves(m_desk, lookup, listed));
            pileTotal = static_cast<int>(out - listed);
            // Only a foundation card above an Ace can go back.
            if (!sure && lookup.foundationTops != 0) out = filterTaken(out, FoundationMoves(m_desk, lookup, out));
            listedCount = static_cast<int>(out - listed);
            std::fill(std::begin(perTarget), std::end(perTarget), 0);
            pairs = 0;
            reverseAt = -1;
            const Cand last = lastMoved ? m_taken.back() : marker;
            for (int j = 0; j < listedCount; ++j) {
                const Cand& m = listed[j];
                pairs += perTarget[m.toLoc]++;
                if (m.id == last.id && m.toLoc == last.fromLoc && m.fromLoc == last.toLoc) reverseAt = j;
            }
            listedShown = listedCount - (reverseAt >= 0 ? 1 : 0);
            wasteMovable = lookup.WasteMovable();
            dirty = false;
        }
        const int wasteCount = m_desk.wasteCount > 0 && (wasteMovable >> m_desk.waste[m_desk.wasteCount - 1] & 1)
                                   ? static_cast<int>(WasteMoves(m_desk, lookup, wasteMoves) - wasteMoves)
                                   : 0;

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
            listedShown = listedCount;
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
                c = listed[at];
            }
            ++moves;
            if (c.fromLoc == kWasteCode && c.id >= 48 && rng.Range(2) == 1) {
                Roll(m_desk, settings.draw1);
                m_taken.push_back(marker);
                lastMoved = false;
                reverseAt = -1;
                listedShown = listedCount;
                idle = 0;
            } else {
                if (firstFromFoundation < 0 && c.fromLoc >= 7 && c.fromLoc <= 10) firstFromFoundation = static_cast<int>(m_taken.size());
                m_taken.push_back(c);
                lastMoved = true;
                MarkTaken(KeyOf(c));
                movedCards |= std::uint64_t{1} << c.id;
                const bool toFoundation = c.toLoc >= 7 && c.toLoc <= 10;
                if (toFoundation) {
                    m_foundationOrder.push_back(c.id);
                    m_foundationOrderMove.push_back(static_cast<int>(m_taken.size()));
                }
                const int from = c.fromLoc <= 6 ? c.fromLoc : -1;
                const int to = c.toLoc <= 6 ? c.toLoc : -1;
                const int toCountBefore = to >= 0 ? m_desk.count[to] : 0;
                const int downBefore = from >= 0 ? m_desk.down[from] : 0;
                if (from >= 0) lookup.ForgetPile(m_desk, from);
                if (to >= 0) lookup.ForgetPile(m_desk, to);
                ApplyMove(m_desk, c);
                if (from >= 0) {
                    lookup.LearnPile(m_desk, from);
                    if (m_desk.down[from] != downBefore) lookup.faceUp |= Bit(m_desk.pile[from][m_desk.down[from]]);
                    if (to < 0) lookup.faceUp &= ~Bit(c.id);
                } else if (to >= 0) {
                    lookup.faceUp |= Bit(c.id);
                }
                if (to >= 0) {
                    lookup.LearnPile(m_desk, to);
                    lookup.Place(m_desk, to, toCountBefore);
                }
                if (toFoundation) {
                    if (c.id <= 3) lookup.LearnFoundations(m_desk);  // an Ace takes a foundation
                    else lookup.CardUp(c.id);
                } else if (c.fromLoc >= 7 && c.fromLoc <= 10) {
                    lookup.CardDown(c.id);
                }
                lookup.Settle();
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
