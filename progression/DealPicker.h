#pragma once
// Chooses deals from the library: by the player's win-rate target (with the periodic special
// deals far from it), the deal of a calendar day, or a test search by name; and reads a deal file
// into its deck code. Every failure has a fallback: an empty bucket gives way to the nearest
// bucket that has deals, a missing or broken deal file to another deal, and a library with no
// usable deal at all to a freshly shuffled deck.
#include "progression/MapPickingConfig.h"
#include "progression/ResourcesDeskPath.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Random;
}

struct DealChoice {
    std::string path;             // "" when nothing was found
    std::int32_t specialMap = 0;  // -1 harder special deal, +1 easier, 0 ordinary
    std::int32_t target = 0;      // the target the bucket was chosen from (after a special shift, 0-99)
    int bucket = -1;              // the bucket the deal came from
};

struct LoadedDeal {
    std::string path;  // the deal actually loaded ("" for a freshly shuffled deck)
    std::vector<std::int32_t> deckCode;
    bool fallback = false;  // not the deal that was asked for
};

class DealPicker {
public:
    // How many other deals a broken deal file may be replaced by before the deck is shuffled.
    static constexpr int MaxFallbackTries = 8;

    DealPicker(const ResourcesDeskPath& index, std::filesystem::path resources, eng::Random& random);

    // Due when n > O and (n - O) is a multiple of B; B = 0 never, B = -1 every time.
    static bool IsSpecialDeal(std::int32_t n, std::int32_t O, std::int32_t B);
    // The bucket of a target: clamp(t, 0, 99) / 10.
    static int BucketOf(std::int32_t target);

    // Whether counted game `n` at target `target` is a special deal whose direction a coin decides
    // (its target lies between H and G).
    static bool NeedsCoin(std::int32_t target, std::int32_t n, const MapPickingConfig& config);
    // The target and bucket of counted game `n`: the player's own target, or for a special deal
    // one shifted by L (harder) or F (easier); `coinHarder` is read only when NeedsCoin. The path is
    // left empty (no library is looked at).
    static DealChoice ChooseTarget(std::int32_t target, std::int32_t n, const MapPickingConfig& config, bool coinHarder);
    // A deal for counted game `n` with target `target`.
    DealChoice ChooseRandom(bool isDraw1, std::int32_t target, std::int32_t n, const MapPickingConfig& config);
    // A uniformly chosen deal of `bucket`, or of the nearest bucket with deals (on a tie the one
    // the target leans to: upper half of a bucket looks upward first). "" when the whole draw
    // mode is empty.
    std::string PickFromBucket(bool isDraw1, int bucket, std::int32_t target);
    // The first deal (draw-one buckets 0-9, then draw-three) whose name contains `text` padded
    // with zeros on the left to 7 characters; "" when none.
    std::string FindByName(const std::string& text) const;
    // The daily deal of a calendar day. A day without a sound entry gets a deal of the same
    // difficulty the daily table uses (days 1-10 easy, 11-20 medium, 21-31 hard), chosen by the
    // day itself so every player still meets the same deal.
    std::string DailyPath(bool isDraw1, unsigned month, unsigned day) const;

    // Reads a deal file; nullopt (logged) when it is missing, unsafe or not a sound deck code.
    std::optional<std::vector<std::int32_t>> LoadDeckCode(const std::string& path) const;
    // Reads the deal of `path`, replacing a deal that cannot be read by another of the same draw
    // mode (same bucket first), or by a shuffled deck when no deal can be read.
    LoadedDeal LoadDeal(const std::string& path, bool isDraw1);

private:
    const ResourcesDeskPath& m_index;
    std::filesystem::path m_resources;
    eng::Random& m_random;
};
