/*
 * Turns the measured playouts of one deal into a stored record, and moves such records to and from
 * JSON. SummarizeDeal tallies the wins, applies the filters and copies the data of one chosen win.
 * ToJsonLine writes a record as one line; SavedDeskDataFromText takes the first line of a text,
 * parses it with a bound on nesting and passes it on to have types and ranges checked before
 * values are narrowed to int. No state is kept between calls, and a refused deal or record comes
 * back as an empty optional, with a reason if the caller passed a string for it.
 */
#include "solver/SolveLogic.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace solver {

// Maps a percentage to a bucket from 0 to 9, each ten wide: 37 gives 3. A full 100 shares bucket 9
// with 90 to 99, and negative rates land in 0.
int winrateSubPath(int winrate) {
    if (winrate >= 100) return 9;
    if (winrate < 0) return 0;
    return winrate / 10;
}

// Both bounds are inclusive. A value with no matching entry in min or max is unbounded on that
// side, bounds beyond the last value are ignored, and an empty value list fits.
bool isSeeChallengeFitDesire(const std::vector<int>& min, const std::vector<int>& max, const std::vector<int>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int lo = i < min.size() ? min[i] : INT_MIN;
        const int hi = i < max.size() ? max[i] : INT_MAX;
        if (values[i] < lo || values[i] > hi) return false;
    }
    return true;
}

// Equal means the same moves in the same order, compared at both ends; SplitChoice takes no part.
bool CompareMoveList(const SolverMoveList& a, const SolverMoveList& b) {
    if (a._list.size() != b._list.size()) return false;
    for (std::size_t i = 0; i < a._list.size(); ++i) {
        if (!(a._list[i].from == b._list[i].from) || !(a._list[i].to == b._list[i].to)) return false;
    }
    return true;
}

WinTally TallyOf(const MeasureResult& result) {
    // A shortest-only result does not list all its wins, so counting AllWinMove would fall short;
    // the tally made during the measurement is used instead.
    if (result.shortestOnly) return result.tally;
    WinTally t;
    for (const auto& win : result.AllWinMove) {
        const int size = static_cast<int>(win._list.size());
        // The first win sets both extremes, so no sentinel value is needed; wins is raised only
        // after both lines have read it.
        t.minSteps = t.wins == 0 ? size : std::min(t.minSteps, size);
        t.maxSteps = t.wins == 0 ? size : std::max(t.maxSteps, size);
        ++t.wins;
        t.steps += size;
        t.choices += win.SplitChoice;
    }
    return t;
}

int WinRateOf(int wins, int runs) { return runs > 0 ? static_cast<int>(static_cast<long long>(wins) * 100 / runs) : 0; }

// The lists in the result run in parallel: index w must mean the same win in each of them. The
// reason given is that of the first test that fails, and why may be null.
std::optional<SavedDeskData> SummarizeDeal(const std::vector<int>& deskCode, const MeasureResult& result, int maxTestRun,
                                           const DealFilters& filters, std::string* why) {
    auto refuse = [why](const char* reason) -> std::optional<SavedDeskData> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const WinTally tally = TallyOf(result);
    const int n = tally.wins;
    // Has to come first: the averages below divide by n, and w = 0 is a valid index only when
    // there is a win.
    if (n == 0) return refuse("no win");
    const int winRate = WinRateOf(n, maxTestRun);
    if (winRate < filters.minWinRate || winRate > filters.maxWinRate) return refuse("win rate");

    // w: the first won playout with the fewest moves, which is also the first entry of a stable
    // sort by length, so the stored line and w's statistics always belong to the same playout.
    std::size_t w = 0;
    // The strict comparison keeps the earliest win on a tie: lengths 120, 98, 98 choose index 1.
    // With a single kept win the loop does nothing and w stays 0.
    for (std::size_t i = 1; i < result.AllWinMove.size(); ++i) {
        if (result.AllWinMove[i]._list.size() < result.AllWinMove[w]._list.size()) w = i;
    }

    SavedDeskData record;
    record.DeskCode = deskCode;
    record.TestRun = maxTestRun;
    record.WinCount = n;
    record.MinWinStep = tally.minSteps;
    // Averages drop the fraction: wins of 98, 101 and 100 steps sum to 299 and store 99.
    record.AvgWinStep = static_cast<int>(tally.steps / n);
    record.MaxWinStep = tally.maxSteps;
    record.WinRate = winRate;
    record.AvgChoice = static_cast<int>(tally.choices / n);

    // The step limits apply to the shortest win, not to the average or the longest.
    if (record.MinWinStep < filters.minStep || record.MinWinStep > filters.maxStep) return refuse("shortest win");
    const int fromFoundation = result.AllMoveFromFoudation[w];
    if (fromFoundation < filters.minMoveFromFoudation || fromFoundation > filters.maxMoveFromFoudation) {
        return refuse("move from foundation");
    }
    const auto& challengeSteps = result.AllSeeChallengeStep[w];
    if (!isSeeChallengeFitDesire(filters.minSeeChallenge, filters.maxSeeChallenge, challengeSteps)) {
        return refuse("challenge steps");
    }

    record.WinMove = result.AllWinMove[w];
    record.FoundationOrder = result.AllFoundationOrder[w];
    record.FoundationOrderMove = result.AllFoundationOrderMove[w];
    std::string text;
    // Each step is followed by a semicolon, the last one too: steps 12 and 40 give "12;40;", and
    // no steps give an empty text.
    for (int step : challengeSteps) text += std::to_string(step) + ";";
    record.SeeChallengeStep = text;
    record.MoveFromFoudation = fromFoundation;
    return record;
}

nlohmann::ordered_json ToJson(const SolverCard& card) {
    return nlohmann::ordered_json{{"ID", card.ID}, {"status", card.status}, {"LocationCode", card.LocationCode}, {"index", card.index}};
}

nlohmann::ordered_json ToJson(const SolverMove& move) {
    return nlohmann::ordered_json{{"from", ToJson(move.from)}, {"to", ToJson(move.to)}};
}

nlohmann::ordered_json ToJson(const SolverMoveList& list) {
    nlohmann::ordered_json moves = nlohmann::ordered_json::array();
    for (const auto& move : list._list) moves.push_back(ToJson(move));
    return nlohmann::ordered_json{{"_list", std::move(moves)}, {"SplitChoice", list.SplitChoice}};
}

// ordered_json keeps insertion order, so the order of these assignments is the key order in the
// output. WinMove is left out when the record has none, which the reader accepts.
nlohmann::ordered_json ToJson(const SavedDeskData& r) {
    nlohmann::ordered_json j;
    j["DeskCode"] = r.DeskCode;
    j["TestRun"] = r.TestRun;
    j["WinCount"] = r.WinCount;
    j["MinWinStep"] = r.MinWinStep;
    j["AvgWinStep"] = r.AvgWinStep;
    j["MaxWinStep"] = r.MaxWinStep;
    j["WinRate"] = r.WinRate;
    j["AvgChoice"] = r.AvgChoice;
    if (r.WinMove) j["WinMove"] = ToJson(*r.WinMove);
    j["FoundationOrder"] = r.FoundationOrder;
    j["FoundationOrderMove"] = r.FoundationOrderMove;
    j["SeeChallengeStep"] = r.SeeChallengeStep;
    j["MoveFromFoudation"] = r.MoveFromFoudation;
    return j;
}

// dump() without an indent writes no line breaks and escapes those inside strings, so a record
// stays on one line, as SavedDeskDataFromText expects.
std::string ToJsonLine(const SavedDeskData& record) { return ToJson(record).dump(); }

nlohmann::json ParseBoundedJson(const std::string& text) {
    int depth = 0;
    bool tooDeep = false;
    // The parser reports depth 0 for the outermost container, hence the d + 1: [[1]] reaches 2.
    // Once tooDeep is set it stays set, and everything after it is dropped.
    nlohmann::json::parser_callback_t limit = [&](int d, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) {
            depth = d + 1;
            if (depth > kMaxJsonDepth) tooDeep = true;
        }
        return !tooDeep;
    };
    // The final false turns a syntax error into a discarded value instead of an exception.
    auto json = nlohmann::json::parse(text, limit, false);
    // A callback that answers false only removes values, so the parse could still yield a trimmed
    // document. Returning discarded gives callers one test for both failures.
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return json;
}

std::optional<long long> ExactInteger(const nlohmann::json& v) {
    // Tested first because is_number_integer() is also true for unsigned values, and reading one
    // above LLONG_MAX as long long would change its value. Floating-point numbers such as 3.0 get
    // no result.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(LLONG_MAX)) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (v.is_number_integer()) return v.get<long long>();
    return std::nullopt;
}

namespace {

bool ReadInt(const nlohmann::json& json, const char* key, int& out, std::string* error, const std::string& where) {
    auto it = json.find(key);
    // A missing key is not an error: out keeps the value it had, so a record without the field
    // still loads. A null value is refused as a non-integer.
    if (it == json.end()) return true;
    const auto exact = ExactInteger(*it);
    if (!exact) {
        if (error) *error = where + key + " is not an integer";
        return false;
    }
    const long long value = *exact;
    // Checked while still a long long, because the cast below would alter a value such as
    // 2147483648.
    if (value < INT_MIN || value > INT_MAX) {
        if (error) *error = where + key + " is out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ReadIntList(const nlohmann::json& json, const char* key, std::vector<int>& out, std::string* error) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_array()) {
        if (error) *error = std::string(key) + " is not a list";
        return false;
    }
    // Cleared only once a list is known to be there, so a missing key leaves out untouched. A bad
    // element leaves a partly filled list, which the caller drops with the whole record.
    out.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& v = (*it)[i];
        const auto value = ExactInteger(v);
        if (!value || *value < INT_MIN || *value > INT_MAX) {
            if (error) *error = std::string(key) + "[" + std::to_string(i) + "] is not an integer in range";
            return false;
        }
        out.push_back(static_cast<int>(*value));
    }
    return true;
}

bool ReadCard(const nlohmann::json& json, SolverCard& card, std::string* error, const std::string& where) {
    if (!json.is_object()) {
        if (error) *error = where + " is not a card object";
        return false;
    }
    if (!ReadInt(json, "ID", card.ID, error, where + ".") || !ReadInt(json, "status", card.status, error, where + ".") ||
        !ReadInt(json, "LocationCode", card.LocationCode, error, where + ".") || !ReadInt(json, "index", card.index, error, where + ".")) {
        return false;
    }
    // Runs after all four reads, so a member that was absent has its default checked too.
    if (card.ID < 0 || card.ID > 51 || card.status < 0 || card.status > 5 || card.LocationCode < 0 || card.LocationCode > 12 ||
        card.index < 0 || card.index > 51) {
        if (error) *error = where + " holds a card value out of range";
        return false;
    }
    return true;
}

} // namespace

// Reads into a local record and returns it only when every present field passes, so callers never
// see a half-read one. Unknown keys are ignored. DeskCode is taken as a plain integer list;
// IsPermutation52 is the separate test for a full deck.
std::optional<SavedDeskData> SavedDeskDataFromJson(const nlohmann::json& json, std::string* error) {
    if (!json.is_object()) {
        if (error) *error = "the record is not a JSON object";
        return std::nullopt;
    }
    SavedDeskData r;
    if (!ReadIntList(json, "DeskCode", r.DeskCode, error)) return std::nullopt;
    if (!ReadInt(json, "TestRun", r.TestRun, error, "") || !ReadInt(json, "WinCount", r.WinCount, error, "") ||
        !ReadInt(json, "MinWinStep", r.MinWinStep, error, "") || !ReadInt(json, "AvgWinStep", r.AvgWinStep, error, "") ||
        !ReadInt(json, "MaxWinStep", r.MaxWinStep, error, "") || !ReadInt(json, "WinRate", r.WinRate, error, "") ||
        !ReadInt(json, "AvgChoice", r.AvgChoice, error, "") || !ReadInt(json, "MoveFromFoudation", r.MoveFromFoudation, error, "")) {
        return std::nullopt;
    }
    if (!ReadIntList(json, "FoundationOrder", r.FoundationOrder, error) ||
        !ReadIntList(json, "FoundationOrderMove", r.FoundationOrderMove, error)) {
        return std::nullopt;
    }
    if (auto it = json.find("SeeChallengeStep"); it != json.end()) {
        if (!it->is_string()) {
            if (error) *error = "SeeChallengeStep is not a string";
            return std::nullopt;
        }
        r.SeeChallengeStep = it->get<std::string>();
    }
    // A null WinMove counts as absent, while a value of another type is an error.
    if (auto it = json.find("WinMove"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) {
            if (error) *error = "WinMove is not an object";
            return std::nullopt;
        }
        SolverMoveList list;
        if (!ReadInt(*it, "SplitChoice", list.SplitChoice, error, "WinMove.")) return std::nullopt;
        if (auto moves = it->find("_list"); moves != it->end()) {
            if (!moves->is_array()) {
                if (error) *error = "WinMove._list is not a list";
                return std::nullopt;
            }
            for (std::size_t i = 0; i < moves->size(); ++i) {
                const auto& m = (*moves)[i];
                // The prefix grows on the way down, so a message names the exact spot, as in
                // "WinMove._list[3].from.ID is not an integer".
                const std::string where = "WinMove._list[" + std::to_string(i) + "]";
                // Both keys must be known to exist before m["from"] and m["to"] below: m is const,
                // and operator[] on a const object with a missing key is undefined.
                if (!m.is_object() || !m.contains("from") || !m.contains("to")) {
                    if (error) *error = where + " is not a move with from and to";
                    return std::nullopt;
                }
                SolverMove move;
                if (!ReadCard(m["from"], move.from, error, where + ".from") || !ReadCard(m["to"], move.to, error, where + ".to")) {
                    return std::nullopt;
                }
                list._list.push_back(move);
            }
        }
        r.WinMove = std::move(list);
    }
    return r;
}

std::optional<SavedDeskData> SavedDeskDataFromText(const std::string& text, std::string* error) {
    // Without a line break end is npos and substr takes the whole text. Whatever follows the first
    // line is ignored.
    const auto end = text.find('\n');
    auto json = ParseBoundedJson(text.substr(0, end));
    if (json.is_discarded()) {
        if (error) *error = "the first line is not JSON (or nests deeper than " + std::to_string(kMaxJsonDepth) + ")";
        return std::nullopt;
    }
    return SavedDeskDataFromJson(json, error);
}

// With exactly 52 entries, all within 0 to 51 and none repeated, each card must occur once, so no
// search for missing cards is needed.
bool IsPermutation52(const std::vector<int>& code) {
    if (code.size() != 52) return false;
    std::uint64_t seen = 0;
    for (int id : code) {
        // The range is tested before the shift, since shifting by a negative amount or by 64 or
        // more is undefined. A second 5 finds bit 5 already set and fails.
        if (id < 0 || id > 51 || (seen >> id & 1)) return false;
        // The one must be 64 bits wide, because IDs above 31 do not fit a shift of a plain int.
        seen |= std::uint64_t{1} << id;
    }
    return true;
}

} // namespace solver
