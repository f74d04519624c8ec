#pragma once
// The index of the deal library: per draw mode, ten buckets of deal names by the solver's win
// rate (bucket k: 10k-10k+9 percent, 9 also takes 100), and the daily table of 372 deal paths per
// draw mode (position = day index). A deal path is "<draw>/<bucket>/<name>"; the deal file is
// "DeskData_DeskCode/<path>.json" in the resources folder.
//
// Loading is lenient and safe: names that could leave their bucket folder are dropped, daily
// entries that are not a sound path become empty (the picker then falls back), a missing or broken
// index leaves empty buckets (logged). Nothing here throws.
#include "rules/stringList.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class ResourcesDeskPath {
public:
    static constexpr int BucketCount = 10;
    static constexpr std::size_t DaySlots = 372;
    static constexpr std::string_view IndexFileName = "ResourcesDeskPath.json";
    static constexpr std::string_view DailyFileName = "DailyData.data";
    static constexpr std::string_view LibraryFolder = "DeskData_DeskCode";

    std::vector<stringList> List1;      // draw-one buckets
    std::vector<stringList> List3;      // draw-three buckets
    std::vector<stringList> DailyData;  // [0] draw-one, [1] draw-three; 372 paths each

    // Reads `resources`/ResourcesDeskPath.json; when it has no usable daily table, the tab-separated
    // DailyData.data beside it. False (logged) when the index is missing or not JSON.
    bool Load(const std::filesystem::path& resources);
    // Lays a parsed index over this one (always ten buckets and two daily lists of 372 afterwards).
    void FromJson(const std::string& text, std::string* error = nullptr);
    // Two columns, "draw-one path<TAB>draw-three path", one line per day index.
    bool ReadDailyText(const std::string& text);

    const std::vector<std::string>& Bucket(bool isDraw1, int bucket) const;
    // The daily path of a day index, or "" when there is none.
    std::string Daily(bool isDraw1, std::size_t dayIndex) const;
    bool HasDaily() const;

    // Day index of a calendar date: month * 31 + day - 32 (0 for 1 January, 371 at most).
    static std::size_t DayIndex(unsigned month, unsigned day);
    static std::string MakePath(bool isDraw1, int bucket, const std::string& name);
    // Splits a deal path; false when it is not "<1|3>/<0-9>/<plain name>".
    static bool ParsePath(const std::string& path, bool* isDraw1, int* bucket, std::string* name);
    // A plain file name: not empty, no separators, no "." or "..", no control characters.
    static bool IsPlainName(const std::string& name);

private:
    void Normalise();
};
