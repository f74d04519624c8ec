/*
 * Turns a recipe for a deal, either pattern switches or a hand-written layout, into the 52 card
 * IDs in deck-position order. Layout text is first cut into cells and each cell parsed, so
 * malformed input is refused before any card is dealt. Both routes then put their required cards
 * into a desk of -1 entries, and one shared step shuffles the remaining cards into the open
 * positions and checks the result. Nothing is kept between calls: the caller's generator is the
 * only source of chance, so the number and order of draws decide the deal.
 */
#include "solver/DealGenerator.h"

#include "solver/SolveLogic.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

namespace solver {

namespace {

// Deck positions in piles 4 to 6 that start with at least four cards on top of them: 10 is the
// lowest card of pile 4, 23 the third lowest of the seven in pile 6.
const std::vector<int> kDeepPositions = {10, 15, 16, 21, 22, 23};
// Positions with at least five cards on top of them.
const std::vector<int> kBottomPositions = {15, 21, 22};
// The positions of piles 3 to 6. Each group needs at least four entries, because a pattern switch
// puts four cards into one group.
const std::vector<std::vector<int>> kPileGroups = {
    {6, 7, 8, 9}, {10, 11, 12, 13, 14}, {15, 16, 17, 18, 19, 20}, {21, 22, 23, 24, 25, 26, 27}};

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::optional<int> ParseInt(const std::string& text) {
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    int value = 0;
    const char* first = t.data();
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), value);
    // The number must use up the whole text: "3x" is refused, and so is a value too large for int.
    if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
    return value;
}

template <typename T>
void Shuffle(std::vector<T>& v, SolverRng& rng) {
    const int n = static_cast<int>(v.size());
    // Position i takes a random one of the entries not yet fixed, itself included.
    for (int i = 0; i < n; ++i) std::swap(v[i], v[i + rng.Range(n - i)]);
}

// Puts the unplaced IDs, shuffled, into the open positions in position order.
bool Fill(std::vector<int>& code, SolverRng& rng) {
    bool placed[52] = {};
    for (int id : code) {
        if (id >= 0 && id < 52) placed[id] = true;
    }
    std::vector<int> rest;
    for (int id = 0; id < 52; ++id) {
        if (!placed[id]) rest.push_back(id);
    }
    Shuffle(rest, rng);
    // If an ID was placed twice, fewer IDs count as placed than positions are taken, so `rest`
    // outlasts the open positions. The duplicate stays in the desk and the check at the end
    // refuses it.
    std::size_t next = 0;
    for (int& id : code) {
        if (id == -1) {
            if (next >= rest.size()) return false;
            id = rest[next++];
        }
    }
    return IsPermutation52(code);
}

// Starts from an open desk and lets each switch write its cards. A later switch may write over a
// position of an earlier one; the displaced card then counts as unplaced and Fill deals it at
// random. Switch 0 places nothing, so on its own it gives a fully random deal.
std::optional<GeneratedDeal> PatternDeal(const std::set<int>& patterns, SolverRng& rng) {
    std::vector<int> code(52, -1);
    const auto on = [&](int s) { return patterns.count(s) > 0; };
    int deepRank = -1;
    // Ranks count from 0 here, so 12 is the King. The last assignment wins: with switches 1 and 3
    // both on, only rank 10 is placed deep.
    if (on(1)) deepRank = 12;
    if (on(2)) deepRank = 11;
    if (on(3)) deepRank = 10;
    if (deepRank >= 0) {
        auto positions = kDeepPositions;
        Shuffle(positions, rng);
        for (int s = 0; s < 4; ++s) code[positions[s]] = deepRank * 4 + s;
    }
    if (on(4)) {
        // IDs 40 to 51 are ranks 10 to 12. They take half of the 24 stock positions, and the
        // shuffle then mixes them with the open ones.
        for (int j = 0; j < 12; ++j) code[28 + j] = 40 + j;
        std::vector<int> stock(code.begin() + 28, code.end());
        Shuffle(stock, rng);
        std::copy(stock.begin(), stock.end(), code.begin() + 28);
    }
    std::vector<int> groups = {0, 1, 2, 3};
    const int groupRanks[3] = {12, 11, 10};
    for (int s = 5; s <= 7; ++s) {
        if (!on(s)) continue;
        const int pick = rng.Range(static_cast<int>(groups.size()));
        auto positions = kPileGroups[groups[pick]];
        // A used pile is removed, so switches 5 to 7 never share one.
        groups.erase(groups.begin() + pick);
        Shuffle(positions, rng);
        for (int j = 0; j < 4; ++j) code[positions[j]] = groupRanks[s - 5] * 4 + j;
    }
    for (int s = 8; s <= 12; ++s) {
        if (!on(s)) continue;
        // Switch 10 gives (10 - 8) * 4 = 8 plus 0 to 3, one of the four cards of rank 2. The break
        // lets only the lowest switch of this group act.
        const int id = (s - 8) * 4 + rng.Range(4);
        code[kBottomPositions[rng.Range(3)]] = id;
        break;
    }
    // Fails when two switches place the same card, such as 4 together with 5, which both place the
    // Kings.
    if (!Fill(code, rng)) return std::nullopt;
    return GeneratedDeal{std::move(code), {}};
}

} // namespace

std::optional<DealLayout> ParseLayout(const std::vector<std::string>& cells, std::string* error) {
    if (cells.size() != 52) {
        if (error) *error = "a layout has 52 cells, this one has " + std::to_string(cells.size());
        return std::nullopt;
    }
    DealLayout layout;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        LayoutCell cell;
        const std::string text = Trim(cells[i]);
        const std::string where = "layout cell " + std::to_string(i);
        if (text.empty()) {
            layout.cells.push_back(cell);
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream stream(text);
        std::string field;
        while (std::getline(stream, field, ';')) fields.push_back(Trim(field));
        // getline gives no last field after a closing separator. Adding it makes "5;R;1;1;3;"
        // count as six fields, which is refused.
        if (!text.empty() && text.back() == ';') fields.push_back("");
        if (fields.size() > 5) {
            if (error) *error = where + ": more than 5 fields in \"" + text + "\"";
            return std::nullopt;
        }
        // Fields left out become empty texts and so take the defaults.
        fields.resize(5);
        cell.empty = false;
        if (fields[0].empty()) {
            if (error) *error = where + ": the rank field is empty";
            return std::nullopt;
        }
        // The range is not checked here; randomLv rejects a rank that leads to an ID outside 0 to
        // 51.
        if (auto rank = ParseInt(fields[0])) {
            cell.numeric = true;
            cell.rank = *rank;
        } else {
            cell.symbol = fields[0];
        }
        std::string colour = fields[1];
        std::transform(colour.begin(), colour.end(), colour.begin(), [](unsigned char ch) { return std::toupper(ch); });
        // Every other colour text, the empty one included, means black.
        cell.red = colour == "R";
        if (!fields[2].empty()) {
            auto offset = ParseInt(fields[2]);
            if (!offset) {
                if (error) *error = where + ": the offset field \"" + fields[2] + "\" is not a number";
                return std::nullopt;
            }
            cell.offset = *offset;
        }
        if (fields[3] == "1") cell.challengeKind = 1;
        else if (fields[3] == "2") cell.challengeKind = 2;
        if (cell.challengeKind != 0) {
            if (fields[4].empty()) {
                cell.challengeNumber = 0;
            } else {
                // The upper bound also limits how far randomLv grows its challenge list.
                auto number = ParseInt(fields[4]);
                if (!number || *number < 0 || *number > 51) {
                    if (error) *error = where + ": the challenge number field \"" + fields[4] + "\" is not a number from 0 to 51";
                    return std::nullopt;
                }
                cell.challengeNumber = *number;
            }
        }
        layout.cells.push_back(cell);
    }
    return layout;
}

std::optional<DealLayout> ParseLayoutText(const std::string& text, std::string* error) {
    std::vector<std::string> cells;
    const std::string trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '{') {
        // Only the first line is parsed, so the JSON object must stand on one line. With
        // exceptions turned off, bad JSON comes back as a discarded value.
        auto json = nlohmann::json::parse(trimmed.substr(0, trimmed.find('\n')), nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("vs") || !json["vs"].is_array()) {
            if (error) *error = "the layout file is not a saved layout {\"vs\": [52 texts]}";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < json["vs"].size(); ++i) {
            const auto& v = json["vs"][i];
            if (v.is_null()) {
                cells.emplace_back();
            } else if (v.is_string()) {
                cells.push_back(v.get<std::string>());
            } else {
                if (error) *error = "layout cell " + std::to_string(i) + " is not a text";
                return std::nullopt;
            }
        }
    } else {
        // Reads the untrimmed text, because a blank line is an open cell and leading ones must
        // keep their positions.
        std::stringstream stream(text);
        std::string line;
        while (std::getline(stream, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            cells.push_back(line);
        }
        // A final newline does not make a 53rd cell.
        while (cells.size() > 52 && Trim(cells.back()).empty()) cells.pop_back();
    }
    return ParseLayout(cells, error);
}

std::optional<GeneratedDeal> randomLv(const DealLayout& layout, const std::set<int>& patterns, SolverRng& rng, std::string* why) {
    // Any switch, even 0 alone, makes the layout irrelevant.
    if (!patterns.empty()) {
        auto deal = PatternDeal(patterns, rng);
        if (!deal && why) *why = "the pattern switches placed a card twice";
        return deal;
    }
    std::set<int> numericRanks;
    std::vector<std::string> symbols;
    for (const auto& cell : layout.cells) {
        if (cell.empty) continue;
        if (cell.numeric) numericRanks.insert(cell.rank);
        else if (std::find(symbols.begin(), symbols.end(), cell.symbol) == symbols.end()) symbols.push_back(cell.symbol);
    }
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::vector<ChallengeCardInfo> challenges;
        std::map<std::string, int> symbolRank;
        bool ok = true;
        // Symbols get ranks that differ from each other and from the numeric ranks, compared
        // before offsets are added. Two cells can therefore still meet on one rank through their
        // offsets.
        std::vector<int> taken(numericRanks.begin(), numericRanks.end());
        for (const auto& symbol : symbols) {
            std::vector<int> free;
            for (int r = 1; r <= 13; ++r) {
                if (std::find(taken.begin(), taken.end(), r) == taken.end()) free.push_back(r);
            }
            // Happens when the numeric ranks and symbols together need more than the 13 ranks.
            if (free.empty()) {
                ok = false;
                break;
            }
            const int r = free[rng.Range(static_cast<int>(free.size()))];
            symbolRank[symbol] = r;
            taken.push_back(r);
        }
        std::vector<int> code(52, -1);
        bool placed[52] = {};
        for (std::size_t pos = 0; ok && pos < layout.cells.size(); ++pos) {
            const auto& cell = layout.cells[pos];
            if (cell.empty) continue;
            // If symbol A drew 7, "A;R;0" gives rank 7 + 0 - 1 = 6 and ID 26 or 27, while "A;B;-1"
            // gives rank 5 and ID 20 or 21. The sum is done in long long so that extreme ranks or
            // offsets cannot overflow before the range check.
            const long long rank = (cell.numeric ? cell.rank : symbolRank[cell.symbol]) + static_cast<long long>(cell.offset) - 1;
            const int c = rng.Range(2);
            long long id = c + rank * 4 + (cell.red ? 2 : 0);
            // The random suit is taken, so the other card of the same rank and colour is tried: 27
            // becomes 26, and 26 becomes 27.
            if (id >= 0 && id < 52 && placed[id]) id = c == 1 ? id - 1 : id + 1;
            if (id < 0 || id >= 52 || placed[id]) {
                ok = false;  // out of range, or a third card of one rank and colour
                break;
            }
            code[pos] = static_cast<int>(id);
            placed[id] = true;
            if (cell.challengeKind != 0) {
                // The list grows to the highest number used. Skipped numbers leave entries without
                // cards, which the solver's IsSeen counts as seen at once.
                if (challenges.size() <= static_cast<std::size_t>(cell.challengeNumber)) challenges.resize(cell.challengeNumber + 1);
                auto& target = cell.challengeKind == 1 ? challenges[cell.challengeNumber].onlyShowId : challenges[cell.challengeNumber].onlyTopId;
                target.push_back(static_cast<int>(id));
            }
        }
        if (!ok) continue;  // "Wrong Input Data": try again with fresh symbol ranks
        // Positions without a required card are filled here; with no cells at all, this is the
        // whole deal.
        if (!Fill(code, rng)) continue;
        return GeneratedDeal{std::move(code), std::move(challenges)};
    }
    if (why) *why = "Wrong Input Data";
    return std::nullopt;
}

} // namespace solver
