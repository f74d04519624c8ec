#pragma once
// The authoring side of the deal library: the index of deal names per bucket (readData), the
// daily table (GenerateDailyData, ExportDailyData), the collected winning-deal lists (MakeData,
// exportdata), and the packing of a generated tree into the game's resources.
#include "solver/SolverRng.h"
#include "solver/SolverTypes.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace solver {

// The library index the game reads.
struct ResourcesDeskPath {
    std::vector<std::vector<std::string>> List1;      // draw-one: bucket k's deal names
    std::vector<std::vector<std::string>> List3;      // draw-three
    std::vector<std::vector<std::string>> DailyData;  // two lists of 372 deal paths

    // Fills List1 and List3 from the library folder "DeskData_DeskCode": draw folder "1" and "3",
    // bucket folders 0-9 inside, deal files inside those (".meta" files skipped), names sorted.
    void readData(const std::filesystem::path& library);
    // Builds DailyData; empty `error` on success. A bucket with fewer than 300 deals draws from
    // those it has, and an empty one borrows from the nearest bucket that has deals.
    void GenerateDailyData(SolverRng& rng, std::string* error);
    // The daily table as text: 372 lines "draw-one path<TAB>draw-three path".
    std::string DailyText() const;
    // Writes the daily table to dir/"DailyData.data" (atomically); false when it cannot.
    bool ExportDailyData(const std::filesystem::path& dir) const;

    nlohmann::ordered_json ToJson() const;
    static bool FromJson(const nlohmann::json& json, ResourcesDeskPath& out, std::string* error);
};

// One winning deal as the tool collects it.
struct GamePlayLvData {
    std::string ID;
    std::vector<int> DeskCode;
    int WinRate = 0;
    std::vector<SolverMove> WinMove;
};

struct GamePlayLvDatas {
    std::vector<GamePlayLvData> data;
    std::vector<int> DailyIndex;

    nlohmann::ordered_json ToJson() const;
    static bool FromJson(const nlohmann::json& json, GamePlayLvDatas& out, std::string* error);
};

// Collects result files (first line of each) into `out`, sorted by win rate, with 372 daily
// indexes. Empty `error` on success; a bad file names itself and nothing is collected.
void MakeData(const std::vector<std::filesystem::path>& files, SolverRng& rng, GamePlayLvDatas& out, std::string* error);

// "position<TAB>ID" per entry, one line each.
std::string IndexListText(const GamePlayLvDatas& list);

// Writes root/export/deskdraw1.data and deskdraw3.data from the two prepared lists. Empty on
// success, else what failed.
std::string exportdata(const std::filesystem::path& root, const GamePlayLvDatas& Draw1Prefab, const GamePlayLvDatas& Draw3Prefab);

// Packs the generated tree `root` (DeskData and DeskData_DeskCode) into the game library
// `library`: the deck code files per draw and bucket, and the result records of each draw mode
// as one xz-compressed JSON-lines file "results_draw<d>.jsonl.xz", each line the record with
// its deal path first. Empty on success, else what failed.
std::string PackLibrary(const std::filesystem::path& root, const std::filesystem::path& library, int* packed);

// One line of a packed results file.
struct PackedResult {
    std::string Path;  // "<draw>/<bucket>/<name>"
    SavedDeskData record;
};
// Reads a packed results file (xz or plain JSON lines). Empty `error` on success.
std::vector<PackedResult> ReadPackedResults(const std::filesystem::path& file, std::string* error);

} // namespace solver
