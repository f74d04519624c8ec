#include "solver/exact/ExactState.h"

#include "rules/DeskCheck.h"

#include <algorithm>

namespace exact {

namespace {

constexpr int Rank(int id) { return id >> 2; }
constexpr int Suit(int id) { return id & 3; }
constexpr int Colour(int id) { return (id & 3) >> 1; }
// Can `card` be laid on `top` in a pile: one rank lower and the other colour.
constexpr bool Fits(int card, int top) { return Rank(top) == Rank(card) + 1 && Colour(top) != Colour(card); }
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

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Sink {
    ExactMove* out;
    int cap;
    std::uint64_t shuffle = 0;
    int count = 0;
    int prio[256] = {};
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

// Where a card can go in the piles: the piles whose top takes it, and the first empty pile for a
// King (every empty pile is the same position).
template <class F>
void ForPileTargets(const ExactState& s, int card, int srcPile, F&& f) {
    bool emptyDone = false;
    for (int q = 0; q < 7; ++q) {
        if (q == srcPile) continue;
        if (s.len[q] == 0) {
            if (IsKing(card) && !emptyDone) {
                emptyDone = true;
                f(q);
            }
        } else if (Fits(card, s.pile[q][s.len[q] - 1])) {
            f(q);
        }
    }
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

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
    return s;
}

int ExactState::DownTotal() const {
    int n = 0;
    for (int p = 0; p < 7; ++p) n += down[p];
    return n;
}

ExactState::Key ExactState::CanonicalKey() const {
    // Piles in the order of their bottom cards, empty ones last.
    std::array<std::uint8_t, 7> order{0, 1, 2, 3, 4, 5, 6};
    auto bottom = [&](int p) { return len[p] == 0 ? 255 : pile[p][0]; };
    std::sort(order.begin(), order.end(), [&](int x, int y) { return bottom(x) < bottom(y); });
    std::uint64_t h1 = 0x243F6A8885A308D3ull;
    std::uint64_t h2 = 0x13198A2E03707344ull;
    auto feed = [&](std::uint64_t v) {
        h1 = Mix(h1, v);
        h2 = (h2 ^ v) * 0x100000001B3ull + 0x9E3779B9u;
    };
    for (int k = 0; k < 7; ++k) {
        const int p = order[k];
        if (len[p] == 0) break;
        feed(static_cast<std::uint64_t>(len[p]) << 8 | down[p]);
        // Cards packed eight to a word.
        for (int j = 0; j < len[p]; j += 8) {
            std::uint64_t w = 0;
            for (int b = 0; b < 8 && j + b < len[p]; ++b) w |= static_cast<std::uint64_t>(pile[p][j + b]) << (8 * b);
            feed(w);
        }
    }
    feed(static_cast<std::uint64_t>(home[0]) | static_cast<std::uint64_t>(home[1]) << 8 |
         static_cast<std::uint64_t>(home[2]) << 16 | static_cast<std::uint64_t>(home[3]) << 24 |
         static_cast<std::uint64_t>(waste) << 32 | static_cast<std::uint64_t>(recycles) << 40 |
         static_cast<std::uint64_t>(talonLen) << 48);
    return Key{h1, static_cast<std::uint32_t>(h2 ^ (h2 >> 32))};
}

void ExactState::Apply(const ExactMove& m) {
    auto uncover = [&](int p) {
        if (len[p] > 0 && down[p] == len[p]) --down[p];
    };
    switch (m.kind) {
    case ExactMove::PileToPile: {
        const int n = len[m.src] - m.srcIndex;
        std::copy_n(&pile[m.src][m.srcIndex], n, &pile[m.dst][len[m.dst]]);
        len[m.dst] = static_cast<std::uint8_t>(len[m.dst] + n);
        len[m.src] = m.srcIndex;
        uncover(m.src);
        break;
    }
    case ExactMove::PileToHome:
        --len[m.src];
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
            pile[m.dst][len[m.dst]++] = m.card;
        }
        break;
    case ExactMove::HomeToPile:
        --home[Suit(m.card)];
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
    Sink sink{out, cap, opt.shuffle, 0, {}};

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
            ForPileTargets(s, c, p, [&](int q) {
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
            ForPileTargets(s, c, -1, [&](int q) {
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
        ForPileTargets(s, c, -1, [&](int q) {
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
