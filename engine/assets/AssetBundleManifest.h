#pragma once
// The list of bundles of one bundle group: for each bundle its name, the BLAKE2b-128 hash of its
// file as served, its size and its direct dependencies. Stored as the JSON entry
// "assetbundlemanifest" of a bundle of its own:
//   {"format":1,"bundles":{"card/0":{"hash":"<32 hex>","size":123,"dependencies":[]},...}}
// Reading refuses the whole manifest when any name or hash is unsafe or malformed: a manifest
// comes from a server, and its names end up in URLs and its hashes in cache file names.
#include "engine/assets/Hash128.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetBundleManifest {
public:
    static constexpr std::string_view EntryName = "assetbundlemanifest";

    struct Item {
        Hash128 hash;
        std::uint64_t size = 0;
        std::vector<std::string> dependencies;
    };

    // A bundle name: lower-case letters, digits, '_', '-', '.' and '/' between segments, at most
    // 128 characters, no "..", no leading '/'.
    static bool IsValidBundleName(std::string_view name);

    static std::optional<AssetBundleManifest> FromJson(std::string_view text, std::string* error = nullptr);
    std::string ToJson() const;

    void Set(std::string name, Item item);
    const Item* Find(std::string_view name) const;
    std::optional<Hash128> GetHash128(std::string_view name) const;
    // Every bundle the named one needs, directly or through others, each once, without itself.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;
    std::vector<std::string> GetAllAssetBundles() const;
    bool Empty() const { return m_items.empty(); }

private:
    std::map<std::string, Item, std::less<>> m_items;
};

} // namespace eng
