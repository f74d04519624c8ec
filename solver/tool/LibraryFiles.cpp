/*
 * Turns folders of kept deals into JSON indexes, tab-separated lists and one packed library. For
 * the index, readData fills the name lists, GenerateDailyData draws from them, and ToJson or
 * ExportDailyData gives out the result. MakeData makes a similar daily choice from a given list of
 * files, by rank in win rate instead of by bucket. PackLibrary first has the deals read and
 * checked into a plan in memory, then builds a new tree and swaps it in by renames;
 * ReadPackedResults reads back the line-per-deal files it makes.
 */
#include "solver/tool/LibraryFiles.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "solver/SolveLogic.h"
#include "solver/tool/BatchRunner.h"
#include "solver/tool/ResultFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

namespace solver {

namespace fs = std::filesystem;

namespace {

// A folder that does not exist gives an empty list, so a bucket without deals is no error. The
// names are sorted because a directory is listed in no fixed order, and both the seeded daily
// picks and the packed bytes depend on that order.
std::vector<std::string> ListNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Deal files only: ".meta" files, and ".tmp" files a kill left behind, are not deals.
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::ordered_json StringLists(const std::vector<std::vector<std::string>>& lists) {
    // An explicit array, so that no lists at all come out as [] and not as null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& list : lists) out.push_back(nlohmann::ordered_json{{"list", list}});
    return out;
}

// Reads the form StringLists writes. A missing key succeeds with an empty result, while a wrong
// shape fails; `out` then holds the entries read before the bad one.
bool ReadStringLists(const nlohmann::json& json, const char* key, std::vector<std::vector<std::string>>& out, std::string* error) {
    out.clear();
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_array()) {
        if (error) *error = std::string(key) + " is not a list";
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& entry = (*it)[i];
        std::vector<std::string> names;
        if (!entry.is_object() || !entry.contains("list") || !entry["list"].is_array()) {
            if (error) *error = fmt::format("{}[{}] is not a list of names", key, i);
            return false;
        }
        for (const auto& v : entry["list"]) {
            if (!v.is_string()) {
                if (error) *error = fmt::format("{}[{}] holds a name that is not a text", key, i);
                return false;
            }
            names.push_back(v.get<std::string>());
        }
        out.push_back(std::move(names));
    }
    return true;
}

} // namespace

void ResourcesDeskPath::readData(const fs::path& library) {
    for (const char* draw : {"1", "3"}) {
        auto& lists = std::string(draw) == "1" ? List1 : List3;
        // Ten empty lists first, so that reading again drops the old names and index j is always
        // bucket j.
        lists.assign(10, {});
        // The draw folder holds the bucket folders 0-9 (and nothing else that counts).
        for (int j = 0; j < 10; ++j) lists[j] = ListNames(library / draw / std::to_string(j));
    }
}

// Picks 372 deals per draw, twelve rounds of 31. Within a round, places 0-9 take buckets 7-9,
// places 10-19 buckets 4-6 and places 20-30 buckets 0-3: i = 45 gives r = 14, hence buckets 4-6.
// Each pick asks `rng` for the bucket first and the position second; changing that order changes
// the picks a given seed makes.
void ResourcesDeskPath::GenerateDailyData(SolverRng& rng, std::string* error) {
    DailyData.clear();
    for (int d = 0; d < 2; ++d) {
        const auto& lists = d == 0 ? List1 : List3;
        const char* draw = d == 0 ? "1" : "3";
        std::vector<std::string> paths;
        for (int i = 0; i < 372; ++i) {
            const int r = i % 31;
            int bucket = r <= 9 ? 7 + rng.Range(3) : r >= 20 ? rng.Range(4) : 4 + rng.Range(3);
            // An empty bucket borrows from the nearest one that holds deals.
            auto size = [&](int b) { return b >= 0 && b < static_cast<int>(lists.size()) ? lists[b].size() : std::size_t{0}; };
            if (size(bucket) == 0) {
                int found = -1;
                // Steps outwards, lower bucket first: with 8 empty, 7 is tried before 9, then 6.
                // Nine steps reach every bucket even from 0 or 9, and numbers outside the lists
                // count as empty.
                for (int step = 1; step < 10 && found < 0; ++step) {
                    if (size(bucket - step) > 0) found = bucket - step;
                    else if (size(bucket + step) > 0) found = bucket + step;
                }
                if (found < 0) {
                    if (error) *error = fmt::format("the draw-{} library holds no deal", draw);
                    // The draw-one picks are already stored when the draw-three library proves
                    // empty; they go too, so that DailyData is not left half filled.
                    DailyData.clear();
                    return;
                }
                bucket = found;
            }
            // Only the first 300 names in sorted order take part, even in a fuller bucket. The
            // bucket holds at least one deal here, so the range is not empty.
            const int limit = static_cast<int>(std::min<std::size_t>(300, size(bucket)));
            const int position = rng.Range(limit);
            // The same draw/bucket/name form that PlanPack stores as Path in the packed results.
            paths.push_back(fmt::format("{}/{}/{}", draw, bucket, lists[bucket][position]));
        }
        DailyData.push_back(std::move(paths));
    }
    if (error) error->clear();
}

// One line per position, the draw-one path before the tab and the draw-three path after it.
// Without both lists the text is empty, and the shorter list sets the number of lines.
std::string ResourcesDeskPath::DailyText() const {
    std::string text;
    for (std::size_t i = 0; DailyData.size() == 2 && i < DailyData[0].size() && i < DailyData[1].size(); ++i) {
        text += DailyData[0][i] + "\t" + DailyData[1][i] + "\n";
    }
    return text;
}

bool ResourcesDeskPath::ExportDailyData(const fs::path& dir) const {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return eng::FileIO::WriteAtomic(dir / "DailyData.data", DailyText());
}

nlohmann::ordered_json ResourcesDeskPath::ToJson() const {
    return nlohmann::ordered_json{{"List1", StringLists(List1)}, {"List3", StringLists(List3)}, {"DailyData", StringLists(DailyData)}};
}

bool ResourcesDeskPath::FromJson(const nlohmann::json& json, ResourcesDeskPath& out, std::string* error) {
    if (!json.is_object()) {
        if (error) *error = "the index is not a JSON object";
        return false;
    }
    // The first failure stops the rest, so `error` names the first bad list.
    return ReadStringLists(json, "List1", out.List1, error) && ReadStringLists(json, "List3", out.List3, error) &&
           ReadStringLists(json, "DailyData", out.DailyData, error);
}

nlohmann::ordered_json GamePlayLvDatas::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& d : data) {
        nlohmann::ordered_json moves = nlohmann::ordered_json::array();
        // Qualified because the member ToJson hides the free function of that name.
        for (const auto& m : d.WinMove) moves.push_back(solver::ToJson(m));
        list.push_back(nlohmann::ordered_json{{"ID", d.ID}, {"DeskCode", d.DeskCode}, {"WinRate", d.WinRate}, {"WinMove", moves}});
    }
    return nlohmann::ordered_json{{"data", list}, {"DailyIndex", DailyIndex}};
}

// Each entry is rebuilt in the shape of a saved deal, its moves wrapped in an object under _list,
// so that SavedDeskDataFromJson can parse it like a deal file. Only ID is required here; the other
// fields fall back to empty or 0 before that call. On failure `out` keeps the entries before the
// bad one.
bool GamePlayLvDatas::FromJson(const nlohmann::json& json, GamePlayLvDatas& out, std::string* error) {
    out = {};
    if (!json.is_object() || !json.contains("data") || !json["data"].is_array()) {
        if (error) *error = "not a winning-deal list {\"data\": [...]}";
        return false;
    }
    for (std::size_t i = 0; i < json["data"].size(); ++i) {
        const auto& e = json["data"][i];
        GamePlayLvData d;
        nlohmann::json record = nlohmann::json::object();
        if (!e.is_object() || !e.contains("ID") || !e["ID"].is_string()) {
            if (error) *error = fmt::format("data[{}] has no ID", i);
            return false;
        }
        d.ID = e["ID"].get<std::string>();
        record["DeskCode"] = e.value("DeskCode", nlohmann::json::array());
        record["WinRate"] = e.value("WinRate", 0);
        record["WinMove"] = nlohmann::json{{"_list", e.value("WinMove", nlohmann::json::array())}, {"SplitChoice", 0}};
        std::string why;
        auto parsed = SavedDeskDataFromJson(record, &why);
        if (!parsed) {
            if (error) *error = fmt::format("data[{}] ({}): {}", i, d.ID, why);
            return false;
        }
        d.DeskCode = parsed->DeskCode;
        d.WinRate = parsed->WinRate;
        d.WinMove = parsed->WinMove ? parsed->WinMove->_list : std::vector<SolverMove>{};
        out.data.push_back(std::move(d));
    }
    if (json.contains("DailyIndex") && json["DailyIndex"].is_array()) {
        for (const auto& v : json["DailyIndex"]) {
            if (v.is_number_integer()) out.DailyIndex.push_back(v.get<int>());
        }
    }
    return true;
}

// Works on a local list and hands it over only at the end, so one bad file leaves `out` as it was.
void MakeData(const std::vector<fs::path>& files, SolverRng& rng, GamePlayLvDatas& out, std::string* error) {
    GamePlayLvDatas collected;
    for (const auto& file : files) {
        std::string why;
        auto text = ReadInputFile(file, kMaxInputFile, &why);
        if (!text) {
            if (error) *error = why;
            return;
        }
        auto record = SavedDeskDataFromText(*text, &why);
        if (!record) {
            if (error) *error = file.string() + ": " + why;
            return;
        }
        if (!IsPermutation52(record->DeskCode)) {
            if (error) *error = file.string() + ": DeskCode is not a permutation of 0-51";
            return;
        }
        GamePlayLvData d;
        d.ID = file.stem().string();
        d.DeskCode = record->DeskCode;
        d.WinRate = record->WinRate;
        if (record->WinMove) d.WinMove = record->WinMove->_list;
        collected.data.push_back(std::move(d));
    }
    // Lowest win rate first, since the ranges below are slices of this order; stable, so that
    // equal rates keep the order of `files`.
    std::stable_sort(collected.data.begin(), collected.data.end(),
                     [](const GamePlayLvData& a, const GamePlayLvData& b) { return a.WinRate < b.WinRate; });
    const int n = static_cast<int>(collected.data.size());
    const int q = n / 4;
    for (int i = 0; n > 0 && i < 372; ++i) {
        const int r = i % 31;
        // With n = 10, q is 2: places 0-11 of each 31 draw from positions 6-9, places 12-21 from
        // 4-5 and places 22-30 from 2-3. The top range ends at n - 1 and so takes the remainder of
        // the division; the lowest quarter, here 0-1, is not drawn.
        int lo = r <= 11 ? 3 * q : r <= 21 ? 2 * q : q;
        int hi = r <= 11 ? n - 1 : r <= 21 ? 3 * q - 1 : 2 * q - 1;
        if (q == 0) {  // fewer than four deals: every day draws from all of them
            lo = 0;
            hi = n - 1;
        }
        // Both ends count, hence the + 1: 6 to 9 is four choices.
        collected.DailyIndex.push_back(lo + rng.Range(hi - lo + 1));
    }
    out = std::move(collected);
    if (error) error->clear();
}

// The number before each ID is its position in data, which is what DailyIndex refers to.
std::string IndexListText(const GamePlayLvDatas& list) {
    std::string text;
    for (std::size_t i = 0; i < list.data.size(); ++i) text += fmt::format("{}\t{}\n", i, list.data[i].ID);
    return text;
}

// Empty on success, else which file failed. The draw-one file stays written when the draw-three
// one fails.
std::string exportdata(const fs::path& root, const GamePlayLvDatas& Draw1Prefab, const GamePlayLvDatas& Draw3Prefab) {
    const fs::path dir = root / "export";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!eng::FileIO::WriteAtomic(dir / "deskdraw1.data", IndexListText(Draw1Prefab))) return "cannot write " + (dir / "deskdraw1.data").string();
    if (!eng::FileIO::WriteAtomic(dir / "deskdraw3.data", IndexListText(Draw3Prefab))) return "cannot write " + (dir / "deskdraw3.data").string();
    return {};
}

namespace {

// Everything pack writes, worked out and checked before anything is written.
struct PackPlan {
    std::vector<std::pair<fs::path, std::string>> files;  // relative to the library
    // Deals only; the two results files are not counted.
    int count = 0;
};

// Goes through draws, buckets and sorted names in a fixed order, so that unchanged deals give the
// same lines, which PackLibrary relies on when it compares results files. Each deal yields a file
// with just its deck code and a full line in its draw's results. The first bad deal ends the plan
// with its reason.
std::string PlanPack(const fs::path& root, PackPlan& plan) {
    for (int draw : {1, 3}) {
        std::string lines;
        for (int bucket = 0; bucket < 10; ++bucket) {
            const fs::path folder = root / "DeskData" / std::to_string(draw) / std::to_string(bucket);
            for (const auto& name : ListNames(folder)) {
                const fs::path file = folder / (name + ".json");
                std::string why;
                auto text = ReadInputFile(file, kMaxInputFile, &why);
                if (!text) return why;
                auto record = SavedDeskDataFromText(*text, &why);
                if (!record) return file.string() + ": " + why;
                if (!IsPermutation52(record->DeskCode)) return file.string() + ": DeskCode is not a permutation of 0-51";
                // The path names the bucket, so a deal in the wrong folder would be listed under a
                // win rate it does not have.
                if (winrateSubPath(record->WinRate) != bucket) return file.string() + ": its win rate does not belong in bucket " + std::to_string(bucket);
                plan.files.emplace_back(fs::path(std::to_string(draw)) / std::to_string(bucket) / (name + ".json"), DeckCodeText(record->DeskCode));
                nlohmann::ordered_json line;
                // Set first because ordered_json keeps insertion order, so each line starts with
                // its path.
                line["Path"] = fmt::format("{}/{}/{}", draw, bucket, name);
                const nlohmann::ordered_json body = ToJson(*record);
                for (auto it = body.begin(); it != body.end(); ++it) line[it.key()] = it.value();
                lines += line.dump() + "\n";
                ++plan.count;
            }
        }
        std::string why;
        std::string xz = XzCompress(lines, &why);
        if (!why.empty()) return why;
        plan.files.emplace_back(fmt::format("results_draw{}.jsonl.xz", draw), std::move(xz));
    }
    return {};
}

} // namespace

// Returns empty on success, else the reason; `packed` is set only on success. The old library
// keeps its place until the new tree is complete, and a failure before the final rename removes
// the new tree.
std::string PackLibrary(const fs::path& root, const fs::path& library, int* packed) {
    PackPlan plan;
    if (std::string why = PlanPack(root, plan); !why.empty()) return why;
    if (plan.count == 0) return "no deals in " + (root / "DeskData").string();
    for (int draw : {1, 3}) {
        bool done = false;
        if (auto saved = ReadBatchState(root, draw, &done); saved && !done) {
            eng::Log::Warning("pack: the draw-{} batch in {} is not finished; packing the deals it kept so far", draw, root.string());
        }
    }
    // All or nothing: the new library is written whole beside the old one, then takes its place.
    std::error_code ec;
    const fs::path target = fs::absolute(library, ec).lexically_normal();
    // For a library at /data/lib these are /data/lib.packing and /data/lib.old, so the swap is a
    // rename within one folder.
    const fs::path fresh = target.parent_path() / (target.filename().string() + ".packing");
    const fs::path old = target.parent_path() / (target.filename().string() + ".old");
    // A pack that was killed may have left this tree, and its files would mix with the new ones.
    fs::remove_all(fresh, ec);
    for (const auto& [relative, contents] : plan.files) {
        const fs::path file = fresh / relative;
        fs::create_directories(file.parent_path(), ec);
        if (ec || !WriteWhole(file, contents, false)) {
            fs::remove_all(fresh, ec);
            return "cannot write " + file.string();
        }
    }
    // Files of the old library that pack does not make (notes, art) move over unchanged; the
    // exact solver's verdicts name deals, so they move over only while their draw's deals stay
    // the same bytes (else they would describe other deals under the old names).
    auto sameResults = [&](const std::string& certifyName) {
        // certify_draw1.jsonl.xz gives results_draw1.jsonl.xz. The compressed bytes are compared;
        // with no old results, or none planned under that name, the answer is no.
        const std::string results = "results_draw" + certifyName.substr(std::string("certify_draw").size());
        auto old = eng::FileIO::ReadText(target / results);
        for (const auto& [relative, contents] : plan.files) {
            if (relative == fs::path(results)) return old && *old == contents;
        }
        return false;
    };
    if (fs::is_directory(target, ec)) {
        for (const auto& entry : fs::directory_iterator(target, ec)) {
            const std::string name = entry.path().filename().string();
            // These come anew from the plan; copying the old ones would bring back deals that are
            // no longer kept.
            if (name == "1" || name == "3" || (name.starts_with("results_draw") && name.ends_with(".jsonl.xz"))) continue;
            if (name.starts_with("certify_draw") && name.ends_with(".jsonl.xz") && !sameResults(name)) {
                eng::Log::Warning("pack: {} left out: its draw's deals changed; run solitaire-tool certify again", name);
                continue;
            }
            fs::copy(entry.path(), fresh / name, fs::copy_options::recursive, ec);
            if (ec) {
                fs::remove_all(fresh, ec);
                return "cannot copy " + entry.path().string() + " into the new library";
            }
        }
    }
    // Comes before the renames, so that the contents are on disk before the tree takes the
    // library's name.
    SyncTree(fresh);
    fs::remove_all(old, ec);
    // A first pack has nothing to move aside. Otherwise the old library must go first, because a
    // rename cannot replace a folder that holds files.
    if (fs::exists(target, ec)) {
        fs::rename(target, old, ec);
        if (ec) {
            fs::remove_all(fresh, ec);
            return "cannot move the old library " + target.string() + " aside: " + ec.message();
        }
    }
    fs::rename(fresh, target, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::rename(old, target, ec);  // put the old one back
        return "cannot put the new library in place at " + target.string() + ": " + why;
    }
    // The old copy was the way back until the new library was in place.
    fs::remove_all(old, ec);
    if (packed) *packed = plan.count;
    return {};
}

// A single bad line returns an empty list, with the reason in `error`. A file without deals also
// returns an empty list but clears `error`, so the message tells the two apart.
std::vector<PackedResult> ReadPackedResults(const fs::path& file, std::string* error) {
    std::vector<PackedResult> results;
    std::string readError;
    auto raw = ReadInputFile(file, kMaxPackedFile, &readError);
    if (!raw) {
        if (error) *error = readError;
        return {};
    }
    std::string text = *raw;
    if (file.extension() == ".xz") {
        std::string why;
        text = XzDecompress(*raw, &why);
        if (!why.empty()) {
            if (error) *error = file.string() + ": " + why;
            return {};
        }
    }
    std::istringstream stream(text);
    std::string line;
    int number = 0;
    while (std::getline(stream, line)) {
        // Counted before blank lines are skipped, so that messages give the line's true place in
        // the text.
        ++number;
        if (line.empty()) continue;
        auto json = ParseBoundedJson(line);
        std::string why;
        if (json.is_discarded() || !json.is_object()) {
            if (error) *error = fmt::format("{} line {} is not a JSON object", file.string(), number);
            return {};
        }
        auto record = SavedDeskDataFromJson(json, &why);
        if (!record) {
            if (error) *error = fmt::format("{} line {}: {}", file.string(), number, why);
            return {};
        }
        PackedResult r;
        // Path may be absent and is then empty, unlike a record that does not parse, which fails
        // the whole file.
        r.Path = json.value("Path", std::string());
        r.record = std::move(*record);
        results.push_back(std::move(r));
    }
    if (error) error->clear();
    return results;
}

} // namespace solver
