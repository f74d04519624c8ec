#pragma once
// The parts of the search that both measuring paths and the batch driver share: buckets,
// challenge bounds, turning a measurement into a result record, and the record's JSON form.
#include "solver/SolverTypes.h"

#include <nlohmann/json.hpp>

#include <string>

namespace solver {

// Bucket of a win rate: 9 for 100, else winrate / 10.
int winrateSubPath(int winrate);

// True when every values[i] lies in min[i] ... max[i]; a missing bound is open.
bool isSeeChallengeFitDesire(const std::vector<int>& min, const std::vector<int>& max, const std::vector<int>& values);

// Equal length, and equal ID, index, LocationCode and status of both ends at every position.
bool CompareMoveList(const SolverMoveList& a, const SolverMoveList& b);

// The counts over the won playouts: `result.tally` when it keeps only the shortest win.
WinTally TallyOf(const MeasureResult& result);

// WinCount * 100 / runs, 0 when there are no runs.
int WinRateOf(int wins, int runs);

// Builds the result record of a measured deal, or nothing when the deal fails a filter
// (no win, win rate, shortest win, first move from a foundation, challenge steps). `why`
// names the filter that refused it.
std::optional<SavedDeskData> SummarizeDeal(const std::vector<int>& deskCode, const MeasureResult& result, int maxTestRun,
                                           const DealFilters& filters, std::string* why = nullptr);

// JSON forms: compact, keys in declared order.
nlohmann::ordered_json ToJson(const SolverCard& card);
nlohmann::ordered_json ToJson(const SolverMove& move);
nlohmann::ordered_json ToJson(const SolverMoveList& list);
nlohmann::ordered_json ToJson(const SavedDeskData& record);
std::string ToJsonLine(const SavedDeskData& record);

// Reads a result record; lenient about missing keys, strict about types and card values.
// Gives nothing and sets `error` (naming the field) when the text is not a usable record.
std::optional<SavedDeskData> SavedDeskDataFromJson(const nlohmann::json& json, std::string* error);
std::optional<SavedDeskData> SavedDeskDataFromText(const std::string& text, std::string* error);

// Nesting limit of the JSON the tool reads: far above any record, far below a deep stack.
constexpr int kMaxJsonDepth = 64;

// Parses JSON text no deeper than kMaxJsonDepth; a discarded value (is_discarded) otherwise.
nlohmann::json ParseBoundedJson(const std::string& text);

// The exact value of an integer JSON number (signed or unsigned), or nothing: never wrapped.
std::optional<long long> ExactInteger(const nlohmann::json& value);

// True when `code` holds each of 0 ... 51 exactly once.
bool IsPermutation52(const std::vector<int>& code);

} // namespace solver
