/*
 * Turns raw bytes or bundle entries into typed values wrapped in std::any. FromBytes handles the
 * types that one block of bytes can describe; FromBundle first chooses an entry by name or
 * extension and passes it to FromEntry, which builds the types that need other entries too and
 * sends the rest back to FromBytes. A failure returns nullopt with the reason in error. Holds
 * checks afterwards which type a value carries.
 */
#include "assets/R2_Convert.h"

#include "assets/BundlePrefab.h"
#include "engine/assets/AssetBundle.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The folder stays in the result: "ui/a.png" gives "ui/a".
std::string Stem(const std::string& entry) {
    const auto dot = entry.rfind('.');
    return dot == std::string::npos ? entry : entry.substr(0, dot);
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a suffix
    // longer than s.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The entry extensions that hold each type inside a bundle.
std::vector<std::string> ExtensionsOf(R2_AssetType type) {
    switch (type) {
    case R2_AssetType::SpriteAtlas: return {".atlas"};
    case R2_AssetType::Prefab: return {".prefab"};
    case R2_AssetType::Texture: return {".png", ".jpg"};
    case R2_AssetType::Text: return {".txt", ".json"};
    // Bytes and AssetBundle have no extension, so a named AssetBundle request finds no candidate
    // in FromBundle and fails there.
    default: return {};
    }
}

std::optional<std::any> FromEntry(R2_AssetType type, const eng::AssetBundle& bundle, const std::string& entry,
                                  std::string& error) {
    const std::string* bytes = bundle.Find(entry);
    if (!bytes) {
        error = "no entry '" + entry + "'";
        return std::nullopt;
    }
    switch (type) {
    case R2_AssetType::SpriteAtlas: {
        // The false argument turns parse exceptions off, so bad JSON comes back as a discarded
        // value. The tests below must keep their order: operator[] on a const object requires the
        // key to exist.
        const auto index = nlohmann::json::parse(*bytes, nullptr, false);
        if (index.is_discarded() || !index.is_object() || !index.contains("image") || !index["image"].is_string()) {
            error = "the atlas index '" + entry + "' is malformed";
            return std::nullopt;
        }
        // The picture is looked up under the name exactly as the index gives it; the atlas entry's
        // folder is not put in front.
        const std::string* picture = bundle.Find(index["image"].get<std::string>());
        if (!picture) {
            error = "the atlas picture of '" + entry + "' is missing";
            return std::nullopt;
        }
        auto texture = eng::Texture::FromMemory(picture->data(), picture->size(), bundle.Name() + "/" + entry);
        if (!texture) {
            error = "the atlas picture of '" + entry + "' does not decode";
            return std::nullopt;
        }
        auto atlas = eng::SpriteAtlas::FromIndex(*bytes, texture, bundle.Name() + "/" + entry);
        // An atlas that parses but has no sprites counts as a failure, so a caller does not
        // receive an empty one.
        if (!atlas || atlas->Count() == 0) {
            error = "the atlas '" + entry + "' holds no sprites";
            return std::nullopt;
        }
        return std::any(atlas);
    }
    case R2_AssetType::Prefab: {
        auto prefab = BundlePrefab::FromBundle(bundle, entry, error);
        if (!prefab) return std::nullopt;
        return std::any(prefab);
    }
    // Texture and Text arrive here, since their single entry is all they need.
    default: return R2_Convert::FromBytes(type, *bytes, bundle.Name() + "/" + entry, error);
    }
}

} // namespace

std::optional<std::any> R2_Convert::FromBytes(R2_AssetType type, std::string bytes, const std::string& label,
                                              std::string& error) {
    switch (type) {
    case R2_AssetType::Text: return std::any(std::make_shared<std::string>(std::move(bytes)));
    case R2_AssetType::Bytes: return std::any(std::make_shared<R2_Bytes>(R2_Bytes{std::move(bytes)}));
    case R2_AssetType::Texture: {
        auto texture = eng::Texture::FromMemory(bytes.data(), bytes.size(), label);
        if (!texture) {
            error = "the picture " + label + " does not decode";
            return std::nullopt;
        }
        return std::any(texture);
    }
    case R2_AssetType::AssetBundle: {
        auto bundle = eng::AssetBundle::FromBytes(bytes, label, &error);
        if (!bundle) return std::nullopt;
        // The bundle is moved into a shared_ptr because that is the exact type Holds and the typed
        // request look for.
        return std::any(std::make_shared<eng::AssetBundle>(std::move(*bundle)));
    }
    // SpriteAtlas and Prefab end here: they can only be built from a bundle.
    default: error = "Unsupported load type <" + TypeName(type) + "> \n" + label; return std::nullopt;
    }
}

std::optional<std::any> R2_Convert::FromBundle(R2_AssetType type, const std::shared_ptr<eng::AssetBundle>& bundle,
                                               const std::string& assetName, std::string& error) {
    // The request gets the same shared bundle, not a copy. In the other cases bundle is
    // dereferenced and must not be null.
    if (type == R2_AssetType::AssetBundle && assetName.empty()) return std::any(bundle);
    // Bytes skips the extension search, so assetName must be the full entry name; the contents are
    // copied out of the bundle.
    if (type == R2_AssetType::Bytes) {
        if (const std::string* bytes = bundle->Find(assetName)) return std::any(std::make_shared<R2_Bytes>(R2_Bytes{*bytes}));
        error = "Error loading asset <" + assetName + "> of type <Bytes>";
        return std::nullopt;
    }
    std::vector<std::string> candidates;
    for (const auto& e : bundle->Entries()) {
        for (const auto& ext : ExtensionsOf(type)) {
            if (EndsWith(e.name, ext)) candidates.push_back(e.name);
        }
    }
    if (!assetName.empty()) {
        // The first match in entry order wins, case included. "ui/a" and "ui/a.png" both find the
        // entry "ui/a.png", but "a" does not; if "ui/a.jpg" is listed earlier, "ui/a" finds that
        // one.
        for (const auto& c : candidates)
            if (Stem(c) == assetName || c == assetName) return FromEntry(type, *bundle, c, error);
        error = "Error loading asset <" + assetName + "> of type <" + TypeName(type) + ">\n(although AssetBundle <" +
                bundle->Name() + "> loaded successfully)";
        return std::nullopt;
    }
    if (candidates.size() == 1) return FromEntry(type, *bundle, candidates.front(), error);
    // Unlike a lookup by assetName, this one ignores case: the bundle "game/icons" picks
    // "Icons.png" over "Other.png".
    const std::string lowerName = Lower(bundle->Name());
    for (const auto& c : candidates) {
        if (EndsWith(lowerName, Lower(Stem(c)))) return FromEntry(type, *bundle, c, error);
    }
    // No candidates at all also leads here, and the message then reports 0.
    error = "Error loading assetBundle " + bundle->Name() + " : .mainAsset is null and there are " +
            std::to_string(candidates.size()) + " assets found with type " + TypeName(type) +
            ", not sure which one is the correct one !";
    return std::nullopt;
}

// The pointer form of any_cast returns null on a mismatch instead of throwing. Only the type is
// tested, so an any holding an empty shared_ptr of the right type still passes.
bool R2_Convert::Holds(R2_AssetType type, const std::any& value) {
    switch (type) {
    case R2_AssetType::Text: return std::any_cast<std::shared_ptr<std::string>>(&value) != nullptr;
    case R2_AssetType::Bytes: return std::any_cast<std::shared_ptr<R2_Bytes>>(&value) != nullptr;
    case R2_AssetType::Texture: return std::any_cast<std::shared_ptr<eng::Texture>>(&value) != nullptr;
    case R2_AssetType::SpriteAtlas: return std::any_cast<std::shared_ptr<eng::SpriteAtlas>>(&value) != nullptr;
    case R2_AssetType::Prefab: return std::any_cast<std::shared_ptr<BundlePrefab>>(&value) != nullptr;
    case R2_AssetType::AssetBundle: return std::any_cast<std::shared_ptr<eng::AssetBundle>>(&value) != nullptr;
    }
    return false;
}
