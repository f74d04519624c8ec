#pragma once
// Built-in resources by path, the way the game names them: a path below the resources folder
// without its extension ("DeskData_DeskCode/1/0/x" finds x.json, x.txt, ...). A path that
// already carries its extension is used as it is. Nothing is ever read outside the resources
// folder (eng::Folders::SafeJoin); a missing resource gives an empty result and one log line.
// Extra roots (the art generated at build time) are searched after the resources folder, with
// the same rule.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Texture;
class Sprite;

enum class ResourceKind { Any, Text, Json, Image, Audio };

class Resources {
public:
    // The file for `path` of the given kind, or an empty path.
    static std::filesystem::path Find(std::string_view path, ResourceKind kind = ResourceKind::Any);
    static bool Exists(std::string_view path, ResourceKind kind = ResourceKind::Any);

    static std::optional<std::string> LoadText(std::string_view path);
    // Parsed JSON (objects keep their key order); nullopt and a log line when missing or malformed.
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view path);
    // Raw bytes of any kind of resource (images and sounds are decoded by render/ and audio/).
    static std::optional<std::string> LoadBytes(std::string_view path, ResourceKind kind = ResourceKind::Any);

    // An image decoded into a texture; nullptr and a log line when missing or unreadable (the
    // caller shows its fallback: Texture::Solid or a coloured box).
    static std::shared_ptr<Texture> LoadTexture(std::string_view path);
    // The whole image as a sprite named after the path, at `pixelsPerUnit` image pixels per unit.
    // A missing image gives (after its log line) a sprite without a picture, which draws as a
    // coloured box: the gap stays visible and nothing downstream has to handle null.
    static std::shared_ptr<Sprite> LoadSprite(std::string_view path, float pixelsPerUnit = 1.0f);

    // The resource names (without extension, sorted, de-duplicated) directly inside `folder`,
    // e.g. the deal files of one bucket. Empty when the folder does not exist.
    static std::vector<std::string> List(std::string_view folder, ResourceKind kind = ResourceKind::Any);

    // More folders to look in, after Folders::Resources(), in the order added.
    static void AddSearchRoot(std::filesystem::path root);
    static void ClearSearchRoots();
    static std::vector<std::filesystem::path> SearchRoots();

    // The extensions tried for a kind, in order of preference.
    static std::span<const std::string_view> Extensions(ResourceKind kind);
};

} // namespace eng
