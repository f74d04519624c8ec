#include "solver/exact/ExactState.h"

#include "rules/DeskCheck.h"

#include <algorithm>
#include <cstring>

namespace exact {

namespace {

constexpr int Rank(int id) { return id >> 2; }
constexpr int Suit(int id) { return id & 3; }
constexpr int Colour(int id) { return (id & 3) >> 1; }
// Can `card` be laid on `top` in a pile: one rank lower and the other colour.
constexpr bool Fits(int card, int top) { return Rank(top) == Rank(card) + 1 && Colour(top) != Colour(card); }
// The first of the two cards a card below a King fits on (the other is the next ID), as the move
// generator looks them up; checked against Fits for every pair.
constexpr int FirstFitsOnto(int card) { return (Rank(card) + 1) * 4 + (Colour(card) == 0 ? 2 : 0); }
constexpr bool FitsOntoAgrees() {
    for (int c = 0; c < 48; ++c) {
        for (int t = 0; t < 52; ++t) {
            if (Fits(c, t) != (t == FirstFitsOnto(c) || t == FirstFitsOnto(c) + 1)) return false;
        }
    }
    return true;
}
static_assert(FitsOntoAgrees());
constexpr bool IsKing(int id) { return id >= 48; }

// Move order, lower first: what uncovers a card (the deepest pile first), then what goes home,
// then the stock and waste (fewest presses first), then the rest.
int TurnPrio(int downCards) { return -1000 - 10 * downCards; }
constexpr int kHome = -900;
int TalonPrio(int base, int presses) { return base + presses; }
constexpr int kEmpties = -300;
constexpr int kShift = -100;
constexpr int kDown = -50;

// How far a restart's shuffle may move a move: across neighbouring classes (a turn against a
// card going home, a stock card against a pile shift), rarely from the first class to the last.
constexpr std::uint64_t kShuffleSpread = 700;

constexpr std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Sink {
    Sink(ExactMove* o, int c, std::uint64_t sh) : out(o), cap(c), shuffle(sh) {}
    ExactMove* out;
    int cap;
    std::uint64_t shuffle = 0;
    int count = 0;
    int prio[256];  // written by Add before Sort reads it
    void Add(const ExactMove& m, int p) {
        if (count >= cap || count >= 256) return;
        out[count] = m;
        if (shuffle != 0) p += static_cast<int>(SplitMix(shuffle + static_cast<std::uint64_t>(count)) % kShuffleSpread);
        prio[count] = p;
        ++count;
    }
    // Stable insertion sort by priority: the lists are short.
    void Sort() {
        for (int i = 1; i < count; ++i) {
            const ExactMove m = out[i];
            const int p = prio[i];
            int j = i - 1;
            while (j >= 0 && prio[j] > p) {
                out[j + 1] = out[j];
                prio[j + 1] = prio[j];
                --j;
            }
            out[j + 1] = m;
            prio[j + 1] = p;
        }
    }
};

// Where a card can go in the piles: the piles whose top takes it (in pile order), and the first
// empty pile for a King (every empty pile is the same position). Worked out once a position: the
// pile each top card lies on, so a card looks up the two cards it fits on instead of every pile.
class PileTargets {
public:
    explicit PileTargets(const ExactState& s) {
        std::memset(m_pileOfTop, -1, sizeof m_pileOfTop);
        for (int q = 6; q >= 0; --q) {
            if (s.len[q] == 0) {
                m_firstEmpty = q;
            } else {
                m_pileOfTop[s.pile[q][s.len[q] - 1]] = static_cast<std::int8_t>(q);
            }
        }
    }
    template <class F>
    void ForEach(int card, int srcPile, F&& f) const {
        if (IsKing(card)) {
            if (m_firstEmpty >= 0 && m_firstEmpty != srcPile) f(m_firstEmpty);
            return;
        }
        const int onto = FirstFitsOnto(card);
        int a = m_pileOfTop[onto];
        int b = m_pileOfTop[onto + 1];
        if (a == srcPile) a = -1;
        if (b == srcPile) b = -1;
        if (a > b) std::swap(a, b);
        if (a >= 0) f(a);
        if (b >= 0) f(b);
    }

private:
    std::int8_t m_pileOfTop[52];
    int m_firstEmpty = -1;
};

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

// Random words for the piles' hashes: a card at a height in a pile, and a face-down count; two
// independent sets for the key's two parts.
struct PileWords {
    std::uint64_t card[ExactState::MaxPile][52];
    std::uint64_t down[ExactState::MaxPile + 1];
};
constexpr std::array<PileWords, 2> MakePileWords() {
    std::array<PileWords, 2> t{};
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    auto next = [&x] {
        const std::uint64_t v = SplitMix(x);
        x += 0x9E3779B97F4A7C15ull;
        return v;
    };
    for (auto& w : t) {
        for (auto& height : w.card) {
            for (auto& v : height) v = next();
        }
        for (auto& v : w.down) v = next();
    }
    return t;
}
constexpr std::array<PileWords, 2> kPileWords = MakePileWords();

} // namespace

const char* VerdictName(Verdict v) {
    switch (v) {
    case Verdict::Win: return "WIN";
    case Verdict::Dead: return "DEAD";
    default: return "UNKNOWN";
    }
}

std::optional<ExactState> ExactState::FromDesk(const DeskData& desk, const ExactRules& rules, std::string* error,
                                               bool reducedDeck) {
    auto fail = [&](const std::string& why) -> std::optional<ExactState> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!reducedDeck) {
        const std::string check = DeskCheck::Check(desk);
        if (!check.empty()) return fail(check);
    } else if (desk.Piles.size() != 7 || desk.Foundations.size() != 4) {
        return fail("not 7 piles and 4 foundations");
    }
    if (desk.Waste.size() + desk.Stock.size() > 24) return fail("more than 24 cards in the stock and waste");
    ExactState s;
    for (int p = 0; p < 7; ++p) {
        const auto& l = desk.Piles[static_cast<std::size_t>(p)]._list;
        if (l.size() > static_cast<std::size_t>(MaxPile)) return fail("a pile longer than any deal can make");
        s.len[p] = static_cast<std::uint8_t>(l.size());
        for (std::size_t j = 0; j < l.size(); ++j) {
            s.pile[p][j] = static_cast<std::uint8_t>(l[j].ID);
            if (l[j].status == cardStatus::unshowedInPlie) s.down[p] = static_cast<std::uint8_t>(j + 1);
        }
    }
    for (const auto& f : desk.Foundations) {
        if (!f._list.empty()) s.home[Suit(f._list.back().ID)] = static_cast<std::uint8_t>(f._list.size());
    }
    for (const auto& c : desk.Waste) s.talon[s.talonLen++] = static_cast<std::uint8_t>(c.ID);
    for (const auto& c : desk.Stock) s.talon[s.talonLen++] = static_cast<std::uint8_t>(c.ID);
    s.waste = static_cast<std::uint8_t>(desk.Waste.size());
    s.recycles = rules.vegas ? static_cast<std::uint8_t>(std::clamp(rules.rerollCount, 0, 3)) : 0;
    s.Rehash();
    return s;
}

void ExactState::Rehash() {
    for (int p = 0; p < 7; ++p) {
        std::uint64_t a = kPileWords[0].down[down[p]];
        std::uint64_t b = kPileWords[1].down[down[p]];
        for (int j = 0; j < len[p]; ++j) {
            a ^= kPileWords[0].card[j][pile[p][j]];
            b ^= kPileWords[1].card[j][pile[p][j]];
        }
        pileHashA[static_cast<std::size_t>(p)] = a;
        pileHashB[static_cast<std::size_t>(p)] = b;
    }
}

int ExactState::DownTotal() const {
    int n = 0;
    for (int p = 0; p < 7; ++p) n += down[p];
    return n;
}

ExactState::Key ExactState::CanonicalKey(bool wasteMatters) const {
    // The piles' hashes, each mixed, are summed: a sum does not depend on which pile holds what,
    // so positions that differ only by that share a key without sorting the piles.
    // (An empty pile adds the same word every time; the mix is nonlinear so that cards swapped
    // between two piles, which change both piles' hashes by the same bits, change the sum.)
    auto fold = [](std::uint64_t h) { return (h ^ (h >> 29)) * 0xD6E8FEB86659FD93ull; };
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    for (std::size_t p = 0; p < 7; ++p) {
        a += fold(pileHashA[p]);
        b += fold(pileHashB[p]);
    }
    const std::uint64_t rest = static_cast<std::uint64_t>(home[0]) | static_cast<std::uint64_t>(home[1]) << 8 |
                               static_cast<std::uint64_t>(home[2]) << 16 | static_cast<std::uint64_t>(home[3]) << 24 |
                               static_cast<std::uint64_t>(wasteMatters ? waste : 0) << 32 |
                               static_cast<std::uint64_t>(recycles) << 40 | static_cast<std::uint64_t>(talonLen) << 48;
    a = Mix(a, rest);
    b = Mix(b ^ 0x082EFA98EC4E6C89ull, rest);
    return Key{a, static_cast<std::uint32_t>(b ^ (b >> 32))};
}

void ExactState::Apply(const ExactMove& m) {
    // The piles' hashes follow each card that leaves or joins a pile, and each turned card.
    auto toggle = [&](int p, int height, int card) {
        pileHashA[static_cast<std::size_t>(p)] ^= kPileWords[0].card[height][card];
        pileHashB[static_cast<std::size_t>(p)] ^= kPileWords[1].card[height][card];
    };
    auto uncover = [&](int p) {
        if (len[p] > 0 && down[p] == len[p]) {
            const auto i = static_cast<std::size_t>(p);
            pileHashA[i] ^= kPileWords[0].down[down[p]] ^ kPileWords[0].down[down[p] - 1];
            pileHashB[i] ^= kPileWords[1].down[down[p]] ^ kPileWords[1].down[down[p] - 1];
            --down[p];
        }
    };
    switch (m.kind) {
    case ExactMove::PileToPile: {
        const int n = len[m.src] - m.srcIndex;
        for (int k = 0; k < n; ++k) {
            const int c = pile[m.src][m.srcIndex + k];
            toggle(m.src, m.srcIndex + k, c);
            toggle(m.dst, len[m.dst] + k, c);
        }
        std::copy_n(&pile[m.src][m.srcIndex], n, &pile[m.dst][len[m.dst]]);
        len[m.dst] = static_cast<std::uint8_t>(len[m.dst] + n);
        len[m.src] = m.srcIndex;
        uncover(m.src);
        break;
    }
    case ExactMove::PileToHome:
        --len[m.src];
        toggle(m.src, len[m.src], pile[m.src][len[m.src]]);
        ++home[Suit(m.card)];
        uncover(m.src);
        break;
    case ExactMove::TalonToPile:
    case ExactMove::TalonToHome:
        std::copy(&talon[m.src + 1], &talon[talonLen], &talon[m.src]);
        --talonLen;
        waste = m.src;
        recycles = static_cast<std::uint8_t>(recycles + m.recycles);
        if (m.kind == ExactMove::TalonToHome) {
            ++home[Suit(m.card)];
        } else {
            toggle(m.dst, len[m.dst], m.card);
            pile[m.dst][len[m.dst]++] = m.card;
        }
        break;
    case ExactMove::HomeToPile:
        --home[Suit(m.card)];
        toggle(m.dst, len[m.dst], m.card);
        pile[m.dst][len[m.dst]++] = m.card;
        break;
    }
}

std::array<int, 4> SafeHomeRanks(const ExactState& s) {
    // Grown a rank at a time: a home card joins when both cards of the other colour one rank
    // lower are already in; the set is closed under "the cards that could lie on it".
    std::array<int, 4> top{-1, -1, -1, -1};
    bool grew = true;
    while (grew) {
        grew = false;
        for (int suit = 0; suit < 4; ++suit) {
            const int r = top[suit] + 1;
            if (r >= s.home[suit]) continue;
            const int o1 = (suit < 2) ? 2 : 0;
            if (r == 0 || (top[o1] >= r - 1 && top[o1 + 1] >= r - 1)) {
                top[suit] = r;
                grew = true;
            }
        }
    }
    return top;
}

int FindSafeMove(const ExactState& s) {
    const auto safe = SafeHomeRanks(s);
    for (int p = 0; p < 7; ++p) {
        if (s.len[p] == 0) continue;
        const int c = s.pile[p][s.len[p] - 1];
        const int r = Rank(c);
        if (s.home[Suit(c)] != r) continue;
        const int o1 = (Suit(c) < 2) ? 2 : 0;
        if (r == 0 || (safe[o1] >= r - 1 && safe[o1 + 1] >= r - 1)) return p;
    }
    return -1;
}

int GenerateMoves(const ExactState& s, const MoveGenOptions& opt, ExactMove* out, int cap) {
    Sink sink(out, cap, opt.shuffle);
    const PileTargets targets(s);

    // Pile cards: the top to its foundation, any face-up card with the run on it to a pile.
    for (int p = 0; p < 7; ++p) {
        const int n = s.len[p];
        if (n == 0) continue;
        const int top = s.pile[p][n - 1];
        const bool topTurns = n - 1 == s.down[p] && n > 1;
        if (s.home[Suit(top)] == Rank(top)) {
            ExactMove m;
            m.kind = ExactMove::PileToHome;
            m.src = static_cast<std::uint8_t>(p);
            m.srcIndex = static_cast<std::uint8_t>(n - 1);
            m.card = static_cast<std::uint8_t>(top);
            m.turns = topTurns;
            sink.Add(m, topTurns ? TurnPrio(s.down[p]) : kHome);
        }
        for (int i = s.down[p]; i < n; ++i) {
            const int c = s.pile[p][i];
            targets.ForEach(c, p, [&](int q) {
                // A run from the bottom of a pile to an empty pile is the same position.
                if (opt.pruning && i == 0 && s.len[q] == 0) return;
                ExactMove m;
                m.kind = ExactMove::PileToPile;
                m.src = static_cast<std::uint8_t>(p);
                m.srcIndex = static_cast<std::uint8_t>(i);
                m.dst = static_cast<std::uint8_t>(q);
                m.card = static_cast<std::uint8_t>(c);
                m.turns = i > 0 && i == s.down[p];
                sink.Add(m, m.turns ? TurnPrio(s.down[p]) : (i == 0 ? kEmpties : kShift) + (i > s.down[p] ? 20 : 0));
            });
        }
    }

    // Stock and waste: every card a number of presses can bring to the top of the waste.
    if (s.talonLen > 0) {
        const int L = s.talonLen;
        const int w = s.waste;
        const int per = opt.draw1 ? 1 : 3;
        std::uint32_t seen = 0;
        auto offer = [&](int pos, int presses, int recycles) {
            if (pos < 0 || pos >= L || (seen >> pos & 1u)) return;
            seen |= 1u << pos;
            const int c = s.talon[pos];
            ExactMove m;
            m.src = static_cast<std::uint8_t>(pos);
            m.presses = static_cast<std::uint8_t>(presses);
            m.recycles = static_cast<std::uint8_t>(opt.recycleLimit >= 255 ? 0 : recycles);
            m.card = static_cast<std::uint8_t>(c);
            if (s.home[Suit(c)] == Rank(c)) {
                m.kind = ExactMove::TalonToHome;
                sink.Add(m, TalonPrio(-850, presses));
            }
            targets.ForEach(c, -1, [&](int q) {
                ExactMove pm = m;
                pm.kind = ExactMove::TalonToPile;
                pm.dst = static_cast<std::uint8_t>(q);
                sink.Add(pm, TalonPrio(-500, presses));
            });
        };
        if (w > 0) offer(w - 1, 0, 0);
        int presses = 0;
        for (int top = w; top < L;) {
            top = std::min(top + per, L);
            ++presses;
            offer(top - 1, presses, 0);
        }
        // Turning the waste over: refused while one press would deal the same waste again.
        const bool canRecycle = L > per && (opt.recycleLimit >= 255 || s.recycles < opt.recycleLimit);
        if (canRecycle) {
            for (int top = 0, k = 1; top < L; ++k) {
                top = std::min(top + per, L);
                offer(top - 1, presses + 1 + k, 1);
            }
        }
    }

    // Foundation cards back down, except those proved never to be needed in the piles.
    const auto safe = opt.pruning ? SafeHomeRanks(s) : std::array<int, 4>{-1, -1, -1, -1};
    for (int suit = 0; suit < 4; ++suit) {
        if (s.home[suit] == 0) continue;
        const int r = s.home[suit] - 1;
        if (r <= safe[suit]) continue;
        const int c = r * 4 + suit;
        targets.ForEach(c, -1, [&](int q) {
            ExactMove m;
            m.kind = ExactMove::HomeToPile;
            m.src = static_cast<std::uint8_t>(suit);
            m.dst = static_cast<std::uint8_t>(q);
            m.card = static_cast<std::uint8_t>(c);
            sink.Add(m, kDown);
        });
    }
    sink.Sort();
    return sink.count;
}

} // namespace exact
