/*
 * Converts a bundle manifest between JSON text and a map keyed by name, and answers lookups on
 * that map. FromJson fills a local manifest and hands it out only once every entry has passed, so
 * a caller gets a complete one or none. Set fills the same map from code, ToJson writes it out,
 * and the dependency walk reads it through Find.
 */
#include "engine/assets/AssetBundleManifest.h"

#include "engine/assets/AssetBundle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace eng {
namespace {
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}
} // namespace

bool AssetBundleManifest::IsValidBundleName(std::string_view name) {
    // A safe relative path (no "..", no empty segment) of lower-case letters, digits and "_-./".
    if (name.size() > 128 || !AssetBundle::IsSafeName(name)) return false;
    for (char c : name) {
        // Explicit ranges do not depend on the locale, and the bytes of a non-ASCII UTF-8
        // character fall outside them.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return true;
}

std::optional<AssetBundleManifest> AssetBundleManifest::FromJson(std::string_view text, std::string* error) {
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Fail(error, "the manifest is not a JSON object");
        return std::nullopt;
    }
    const auto bundles = json.find("bundles");
    if (bundles == json.end() || !bundles->is_object()) {
        Fail(error, "the manifest has no \"bundles\" object");
        return std::nullopt;
    }
    AssetBundleManifest manifest;
    for (const auto& [name, entry] : bundles->items()) {
        if (!IsValidBundleName(name)) {
            Fail(error, "unsafe bundle name '" + name + "'");
            return std::nullopt;
        }
        // The order matters: operator[] on a const object requires the key to exist, so contains
        // has to come first.
        if (!entry.is_object() || !entry.contains("hash") || !entry["hash"].is_string()) {
            Fail(error, "bundle '" + name + "' has no hash");
            return std::nullopt;
        }
        const auto hash = Hash128::Parse(entry["hash"].get<std::string>());
        if (!hash) {
            Fail(error, "bundle '" + name + "' has a malformed hash");
            return std::nullopt;
        }
        Item item;
        item.hash = *hash;
        // The size is optional: when it is missing, negative or not an integer, the item keeps 0.
        if (auto s = entry.find("size"); s != entry.end() && s->is_number_unsigned()) item.size = s->get<std::uint64_t>();
        if (auto d = entry.find("dependencies"); d != entry.end() && d->is_array()) {
            for (const auto& dep : *d) {
                if (!dep.is_string() || !IsValidBundleName(dep.get<std::string>())) {
                    Fail(error, "bundle '" + name + "' names an unsafe dependency");
                    return std::nullopt;
                }
                item.dependencies.push_back(dep.get<std::string>());
            }
        }
        manifest.m_items.emplace(name, std::move(item));
    }
    return manifest;
}

std::string AssetBundleManifest::ToJson() const {
    // Starting from an object makes an empty manifest print {} and not null, which FromJson would
    // refuse.
    nlohmann::ordered_json bundles = nlohmann::ordered_json::object();
    for (const auto& [name, item] : m_items) {
        bundles[name] = {{"hash", item.hash.ToString()}, {"size", item.size}, {"dependencies", item.dependencies}};
    }
    nlohmann::ordered_json json;
    json["format"] = 1;
    json["bundles"] = bundles;
    return json.dump(1) + "\n";
}

// Replaces an item already stored under the name. The name is not checked here, and one that
// IsValidBundleName rejects would make FromJson refuse the whole text later.
void AssetBundleManifest::Set(std::string name, Item item) { m_items[std::move(name)] = std::move(item); }

const AssetBundleManifest::Item* AssetBundleManifest::Find(std::string_view name) const {
    auto it = m_items.find(name);
    return it == m_items.end() ? nullptr : &it->second;
}

std::optional<Hash128> AssetBundleManifest::GetHash128(std::string_view name) const {
    const Item* item = Find(name);
    return item ? std::optional<Hash128>(item->hash) : std::nullopt;
}

// Depth-first walk with its own stack. If a needs b and c, and b needs c, the stack starts as b,
// c; c is taken first, then b, and the second c is dropped, giving c, b. Callers cannot read a
// load order from the result.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    std::vector<std::string> out;
    std::set<std::string, std::less<>> seen{std::string(name)};
    std::vector<std::string> stack;
    if (const Item* item = Find(name)) stack = item->dependencies;
    while (!stack.empty()) {
        std::string next = std::move(stack.back());
        stack.pop_back();
        if (!seen.insert(next).second) continue;  // cycles and repeats end here
        out.push_back(next);
        // A dependency the manifest does not list is still reported; it just adds nothing to the
        // stack.
        if (const Item* item = Find(next))
            for (const auto& d : item->dependencies) stack.push_back(d);
    }
    return out;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& [n, i] : m_items) names.push_back(n);
    return names;
}

} // namespace eng
