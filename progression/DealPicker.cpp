/*
 * Turns a win-rate target, a calendar day or a search text into a library path, and a path into a
 * deck code. ChooseRandom settles target and bucket through ChooseTarget, then PickFromBucket
 * searches outward until a bucket has deals; LoadDeal uses the same search to replace a deal that
 * LoadDeckCode rejects. The random generator is held by reference, so each draw moves its sequence
 * on, while DailyPath takes nothing from it.
 */
#include "progression/DealPicker.h"

#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "rules/GamePlayTool.h"

#include <algorithm>
#include <numeric>

DealPicker::DealPicker(const ResourcesDeskPath& index, std::filesystem::path resources, eng::Random& random)
    : m_index(index), m_resources(std::move(resources)), m_random(random) {}

// With O = 10 and B = 5 the special games are 15, 20, 25 and so on; game 10 itself is not one. B =
// 0 must return before the remainder is taken, which would otherwise divide by zero. The
// difference is 64-bit because a negative O could push it past 32 bits.
bool DealPicker::IsSpecialDeal(std::int32_t n, std::int32_t O, std::int32_t B) {
    if (n <= O || B == 0) return false;
    if (B == -1) return true;
    const std::int64_t since = static_cast<std::int64_t>(n) - O;
    return since % B == 0;
}

// The clamp to 99 keeps the result in 0 to 9; a target of 100 would otherwise name bucket 10.
int DealPicker::BucketOf(std::int32_t target) { return std::clamp(target, 0, 99) / 10; }

bool DealPicker::NeedsCoin(std::int32_t target, std::int32_t n, const MapPickingConfig& config) {
    // Both bounds are inclusive, matching ChooseTarget, which decides by itself only above G or
    // below H. The two must change together, or a coin is tossed for nothing or a needed one is
    // left out.
    return IsSpecialDeal(n, config.O, config.B) && target <= config.G && target >= config.H;
}

DealChoice DealPicker::ChooseTarget(std::int32_t target, std::int32_t n, const MapPickingConfig& config,
                                    bool coinHarder) {
    DealChoice choice;
    // Held in 64 bits so that a large L or F cannot overflow before the clamp below.
    std::int64_t t = target;
    if (IsSpecialDeal(n, config.O, config.B)) {
        bool harder = false;
        if (t > config.G) harder = true;
        else if (t < config.H) harder = false;
        else harder = coinHarder;
        if (harder) {
            // A lower target means a harder deal: with L = 30 a target of 75 becomes 45, so the
            // deal comes from bucket 4 instead of 7.
            t -= config.L;
            choice.specialMap = -1;
        } else {
            t += config.F;
            choice.specialMap = 1;
        }
    }
    choice.target = static_cast<std::int32_t>(std::clamp<std::int64_t>(t, 0, 99));
    choice.bucket = BucketOf(choice.target);
    return choice;
}

DealChoice DealPicker::ChooseRandom(bool isDraw1, std::int32_t target, std::int32_t n, const MapPickingConfig& config) {
    // The coin is tossed only when it decides something, so the random sequence of a run is kept.
    const bool coinHarder = NeedsCoin(target, n, config) && m_random.Range(0, 2) == 0;
    DealChoice choice = ChooseTarget(target, n, config, coinHarder);
    choice.path = PickFromBucket(isDraw1, choice.bucket, choice.target);
    // The bucket actually used (a neighbour when the chosen one was empty).
    if (!choice.path.empty()) ResourcesDeskPath::ParsePath(choice.path, nullptr, &choice.bucket, nullptr);
    return choice;
}

// Walks outward from the bucket, trying both sides at each distance. Bucket 4 with target 47 is
// searched as 4, 5, 3, 6, 2 and so on; with target 42 as 4, 3, 5, 2, 6. Only the target's last
// digit sets the direction, and one random number is drawn, after a filled bucket is found.
std::string DealPicker::PickFromBucket(bool isDraw1, int bucket, std::int32_t target) {
    bucket = std::clamp(bucket, 0, ResourcesDeskPath::BucketCount - 1);
    const bool upFirst = std::clamp(target, 0, 99) % 10 >= 5;
    for (int distance = 0; distance < ResourcesDeskPath::BucketCount; ++distance) {
        const int order[2] = {upFirst ? bucket + distance : bucket - distance,
                              upFirst ? bucket - distance : bucket + distance};
        // At distance 0 both entries name the same bucket, so it is looked at once.
        for (int i = 0; i < (distance == 0 ? 1 : 2); ++i) {
            const int b = order[i];
            if (b < 0 || b >= ResourcesDeskPath::BucketCount) continue;
            const auto& names = m_index.Bucket(isDraw1, b);
            if (names.empty()) continue;
            if (b != bucket)
                eng::Log::Warning("Deal bucket {}/{} is empty; taking a deal from bucket {}", isDraw1 ? 1 : 3, bucket, b);
            const auto& name = names[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(names.size())))];
            return ResourcesDeskPath::MakePath(isDraw1, b, name);
        }
    }
    eng::Log::Error("The deal library has no draw-{} deals", isDraw1 ? 1 : 3);
    return {};
}

std::string DealPicker::FindByName(const std::string& text) const {
    // "123" is searched as "0000123", while text of 7 or more characters is used as it stands.
    // Empty text would become seven zeros, so DealSelection calls this only when it has text.
    std::string padded = text;
    if (padded.size() < 7) padded.insert(0, 7 - padded.size(), '0');
    for (bool draw1 : {true, false}) {
        for (int b = 0; b < ResourcesDeskPath::BucketCount; ++b) {
            for (const auto& name : m_index.Bucket(draw1, b)) {
                if (name.find(padded) != std::string::npos) return ResourcesDeskPath::MakePath(draw1, b, name);
            }
        }
    }
    return {};
}

std::string DealPicker::DailyPath(bool isDraw1, unsigned month, unsigned day) const {
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        eng::Log::Warning("Daily deal asked for a day that does not exist ({}/{}); using 1 January", month, day);
        month = 1;
        day = 1;
    }
    const std::size_t index = ResourcesDeskPath::DayIndex(month, day);
    std::string path = m_index.Daily(isDraw1, index);
    bool draw1 = true;
    if (ResourcesDeskPath::ParsePath(path, &draw1, nullptr, nullptr) && draw1 == isDraw1) return path;

    // Same difficulty band as the daily table, picked by the day index so it is the same for all.
    const std::size_t r = index % 31;
    int first = 4;  // days 11-20: buckets 4-6
    int count = 3;
    if (r <= 9) {
        first = 7;  // days 1-10: buckets 7-9
    } else if (r >= 20) {
        first = 0;  // days 21-31: buckets 0-3
        count = 4;
    }
    for (int i = 0; i < count; ++i) {
        // Starts at a bucket set by the index and wraps round the band, so each of its buckets is
        // tried once. Index 44 gives r = 13 and the band 4-6; 44 % 3 = 2, so the order is 6, 4, 5.
        const int b = first + static_cast<int>((index + static_cast<std::size_t>(i)) % static_cast<std::size_t>(count));
        const auto& names = m_index.Bucket(isDraw1, b);
        if (names.empty()) continue;
        const std::string fallback = ResourcesDeskPath::MakePath(isDraw1, b, names[index % names.size()]);
        eng::Log::Warning("No daily deal for day index {} (draw {}); playing {}", index, isDraw1 ? 1 : 3, fallback);
        return fallback;
    }
    // The whole band is empty, so difficulty is given up and the lowest filled bucket serves,
    // still chosen by the index alone.
    for (int b = 0; b < ResourcesDeskPath::BucketCount; ++b) {
        const auto& names = m_index.Bucket(isDraw1, b);
        if (!names.empty()) return ResourcesDeskPath::MakePath(isDraw1, b, names[index % names.size()]);
    }
    eng::Log::Error("No daily deal for day index {} and no deal to stand in for it", index);
    return {};
}

std::optional<std::vector<std::int32_t>> DealPicker::LoadDeckCode(const std::string& path) const {
    // The path is checked for the library's form before it becomes part of a file name. An empty
    // result from either SafeJoin below also ends the load.
    if (!ResourcesDeskPath::ParsePath(path, nullptr, nullptr, nullptr)) {
        eng::Log::Warning("Deal path '{}' is not a library path", path);
        return std::nullopt;
    }
    const auto library = eng::Folders::SafeJoin(m_resources, std::string(ResourcesDeskPath::LibraryFolder));
    const auto file = library.empty() ? library : eng::Folders::SafeJoin(library, path + ".json");
    if (file.empty()) return std::nullopt;
    // A deal file is a few hundred bytes; anything far larger is not one.
    auto text = eng::FileIO::ReadText(file, 64 * 1024);
    if (!text) {
        eng::Log::Warning("Deal file {} cannot be read", file.string());
        return std::nullopt;
    }
    std::vector<std::int32_t> code;
    std::string error;
    if (!GamePlayTool::ReadDeckCode(*text, code, &error)) {
        eng::Log::Warning("Deal file {} is not a sound deck code: {}", file.string(), error);
        return std::nullopt;
    }
    return code;
}

LoadedDeal DealPicker::LoadDeal(const std::string& path, bool isDraw1) {
    LoadedDeal deal;
    if (auto code = LoadDeckCode(path)) {
        deal.path = path;
        deal.deckCode = std::move(*code);
        return deal;
    }
    deal.fallback = true;
    // A path that cannot be parsed tells no difficulty, so the search starts from the middle. A
    // path that can be parsed overrides both this bucket and the caller's draw mode.
    int bucket = 5;
    bool draw1 = isDraw1;
    if (!ResourcesDeskPath::ParsePath(path, &draw1, &bucket, nullptr)) draw1 = isDraw1;
    for (int attempt = 0; attempt < MaxFallbackTries; ++attempt) {
        // The target is the bucket's lower edge, so when the bucket is empty the search looks
        // downward first, to the harder side.
        const std::string other = PickFromBucket(draw1, bucket, bucket * 10);
        if (other.empty()) break;
        // Drawing the failed deal again still uses up one of the tries, which keeps the loop
        // bounded when the bucket holds a single deal.
        if (other == path) continue;
        if (auto code = LoadDeckCode(other)) {
            eng::Log::Warning("Deal '{}' replaced by {}", path, other);
            deal.path = other;
            deal.deckCode = std::move(*code);
            return deal;
        }
    }
    // No readable deal at all: a shuffled deck keeps the game playable.
    eng::Log::Error("No readable deal in place of '{}'; dealing a shuffled deck", path);
    deal.path.clear();
    deal.deckCode.resize(52);
    std::iota(deal.deckCode.begin(), deal.deckCode.end(), 0);
    // Fisher-Yates shuffle of the cards 0 to 51: j may equal i, so a card can stay in place, which
    // an even shuffle needs.
    for (int i = 51; i > 0; --i) {
        const auto j = static_cast<std::size_t>(m_random.Range(0, i + 1));
        std::swap(deal.deckCode[static_cast<std::size_t>(i)], deal.deckCode[j]);
    }
    return deal;
}
