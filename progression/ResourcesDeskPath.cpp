/*
 * Turns the deal index and the daily table into lists of deal names and paths, and answers lookups
 * by bucket and by day. Load reads the index through FromJson and turns to ReadDailyText only when
 * HasDaily finds no path. Both readers check paths with ParsePath, which relies on IsPlainName,
 * and data they accept goes through Normalise, which gives the lists their fixed sizes. Bucket and
 * Daily check their indexes themselves, so they also answer before Load has run.
 */
#include "progression/ResourcesDeskPath.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace {

// Reads a list of {"list":[names]} into `out`; wrong shapes give empty lists in their place.
std::size_t ReadLists(const nlohmann::json& j, const char* key, std::vector<stringList>& out, bool paths) {
    std::size_t dropped = 0;
    auto it = j.find(key);
    // A missing key or a value that is not an array leaves `out` as it was and counts nothing as
    // dropped.
    if (it == j.end() || !it->is_array()) return dropped;
    out.clear();
    for (const auto& entry : *it) {
        stringList list;
        const nlohmann::json* names = nullptr;
        if (entry.is_object()) {
            if (auto l = entry.find("list"); l != entry.end() && l->is_array()) names = &*l;
        }
        if (names) {
            for (const auto& n : *names) {
                std::string text = n.is_string() ? n.get<std::string>() : std::string();
                const bool ok = paths ? ResourcesDeskPath::ParsePath(text, nullptr, nullptr, nullptr)
                                      : ResourcesDeskPath::IsPlainName(text);
                if (!ok) {
                    ++dropped;
                    // Daily entries keep their position: the day after a bad one stays on its day.
                    if (paths) list.list.emplace_back();
                    continue;
                }
                list.list.push_back(std::move(text));
            }
        } else {
            // An entry without a list counts as one drop; its empty list is still pushed below so
            // that later buckets keep their numbers.
            ++dropped;
        }
        out.push_back(std::move(list));
    }
    return dropped;
}

} // namespace

bool ResourcesDeskPath::IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up are not taken for negative
    // values and refused as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == 0x7f) return false;
    }
    return true;
}

std::string ResourcesDeskPath::MakePath(bool isDraw1, int bucket, const std::string& name) {
    return std::string(isDraw1 ? "1/" : "3/") + std::to_string(bucket) + "/" + name;
}

bool ResourcesDeskPath::ParsePath(const std::string& path, bool* isDraw1, int* bucket, std::string* name) {
    // The shortest path has five characters, such as "1/0/a"; testing the size first keeps
    // positions 0 to 3 in range.
    if (path.size() < 5 || (path[0] != '1' && path[0] != '3') || path[1] != '/' || path[2] < '0' || path[2] > '9' ||
        path[3] != '/')
        return false;
    const std::string rest = path.substr(4);
    if (!IsPlainName(rest)) return false;
    // The outputs are written after the last check, so a refused path leaves them untouched; a
    // caller that needs only the verdict passes null.
    if (isDraw1) *isDraw1 = path[0] == '1';
    if (bucket) *bucket = path[2] - '0';
    if (name) *name = rest;
    return true;
}

// Gives every month 31 slots, so leap years need no rule: 1 March is 3 * 31 + 1 - 32 = 62 in any
// year, and no date uses the slot of 30 February. A month or day out of range yields 0, the same
// index as 1 January.
std::size_t ResourcesDeskPath::DayIndex(unsigned month, unsigned day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return static_cast<std::size_t>(month * 31 + day - 32);
}

// Cuts surplus entries and fills missing ones with empty lists or empty paths. DailyData itself is
// resized first so that both daily lists exist when their slots are set.
void ResourcesDeskPath::Normalise() {
    List1.resize(BucketCount);
    List3.resize(BucketCount);
    DailyData.resize(2);
    for (auto& daily : DailyData) daily.list.resize(DaySlots);
}

void ResourcesDeskPath::FromJson(const std::string& text, std::string* error) {
    std::string why = "not an object";
    const nlohmann::json j = eng::BoundedReader::ParseOrDiscard(text, eng::ReadLimits::DataFile(), &why);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "the deal index is not a usable JSON object (" + why + ")";
        Normalise();
        return;
    }
    std::size_t dropped = ReadLists(j, "List1", List1, false);
    dropped += ReadLists(j, "List3", List3, false);
    dropped += ReadLists(j, "DailyData", DailyData, true);
    // The sizes must be compared before Normalise, which cuts the surplus buckets away.
    if (List1.size() > static_cast<std::size_t>(BucketCount) || List3.size() > static_cast<std::size_t>(BucketCount))
        eng::Log::Warning("Deal index: more than {} buckets; the extra ones are ignored", BucketCount);
    Normalise();
    if (dropped > 0) eng::Log::Warning("Deal index: {} unusable entries dropped", dropped);
    if (error) error->clear();
}

bool ResourcesDeskPath::ReadDailyText(const std::string& text) {
    std::vector<stringList> daily(2);
    std::istringstream in(text);
    std::string line;
    std::size_t bad = 0;
    while (std::getline(in, line) && daily[0].list.size() < DaySlots) {
        // A CR left over from CR LF endings would count as a control character and spoil the
        // second path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto tab = line.find('\t');
        std::string one = tab == std::string::npos ? line : line.substr(0, tab);
        std::string three = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        for (std::string* path : {&one, &three}) {
            if (ParsePath(*path, nullptr, nullptr, nullptr)) continue;
            // A bad path is emptied, not removed, so both columns keep one entry per line and stay
            // matched to the day index.
            path->clear();
            ++bad;
        }
        daily[0].list.push_back(std::move(one));
        daily[1].list.push_back(std::move(three));
    }
    if (daily[0].list.empty()) return false;
    if (bad > 0) eng::Log::Warning("Daily table: {} unusable entries", bad);
    DailyData = std::move(daily);
    Normalise();
    return true;
}

bool ResourcesDeskPath::Load(const std::filesystem::path& resources) {
    const auto indexPath = resources / IndexFileName;
    auto text = eng::FileIO::ReadText(indexPath);
    bool ok = true;
    if (!text) {
        eng::Log::Error("Deal index {} cannot be read; every deal will be a fresh one", indexPath.string());
        ok = false;
        Normalise();
    } else {
        std::string error;
        FromJson(*text, &error);
        if (!error.empty()) {
            eng::Log::Error("Deal index {}: {}; every deal will be a fresh one", indexPath.string(), error);
            ok = false;
        }
    }
    // This also runs after a failed index, so the daily table can still come from the text file;
    // its outcome does not change the returned value.
    if (!HasDaily()) {
        if (auto daily = eng::FileIO::ReadText(resources / DailyFileName)) ReadDailyText(*daily);
    }
    return ok;
}

const std::vector<std::string>& ResourcesDeskPath::Bucket(bool isDraw1, int bucket) const {
    static const std::vector<std::string> none;
    const auto& lists = isDraw1 ? List1 : List3;
    if (bucket < 0 || static_cast<std::size_t>(bucket) >= lists.size()) return none;
    return lists[static_cast<std::size_t>(bucket)].list;
}

std::string ResourcesDeskPath::Daily(bool isDraw1, std::size_t dayIndex) const {
    const std::size_t which = isDraw1 ? 0 : 1;
    if (which >= DailyData.size() || dayIndex >= DailyData[which].list.size()) return {};
    return DailyData[which].list[dayIndex];
}

bool ResourcesDeskPath::HasDaily() const {
    for (const auto& daily : DailyData)
        for (const auto& p : daily.list)
            if (!p.empty()) return true;
    return false;
}
