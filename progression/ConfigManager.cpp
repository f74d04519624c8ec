/*
 * Loads the level table, the titles table and the avatar atlas, and looks up sprites in the
 * generated art. Both tables follow the same path: resource text, then parsing, then the built-in
 * copy if either step fails, so callers receive a table in each case. Art has no such substitute,
 * so atlases and sprites may be null and the accessors check for that. Awake fills the three
 * public members; until then they hold their defaults.
 */
#include "progression/ConfigManager.h"

#include "engine/core/BoundedReader.h"
#include "assets/GameArt.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

// kBuiltInLevelSettings, kBuiltInLevelRequire, kBuiltInTitles: the resource tables as they were
// at build time (cmake/ProgressionTables.cmake).
#include "progression/BuiltInTables.inc"

#include <set>
#include <string>

UserLevelConfig ConfigManager::BuiltInLevelConfig() {
    std::string why;
    if (auto config = UserLevelConfig::Parse(kBuiltInLevelSettings, kBuiltInLevelRequire, &why)) return *config;
    // Only a broken build gets here (a test checks the built-in copy); a tiny table keeps it playable.
    eng::Log::Error("Levels: the built-in level table is unusable ({})", why);
    UserLevelConfig config;
    config.maxExp = 100;
    config.maxLevel = 200;
    config.expPerWin = 50;
    config.expRequire = {100, 100};
    return config;
}

// ApplyData works on dataAsset, so the text has to be assigned first. If even this table fails,
// one title is put in by hand so that the list is not empty.
UserTitlesConfig ConfigManager::BuiltInTitlesConfig() {
    UserTitlesConfig config;
    config.dataAsset = kBuiltInTitles;
    std::string why;
    if (!config.ApplyData(&why)) {
        eng::Log::Error("Titles: the built-in titles table is unusable ({})", why);
        config.data = {TitleInfo{1, "Title_Newcomer", "Title_Locked"}};
    }
    return config;
}

// Loads in two steps, since the settings text can name the resource that holds the requirement
// lines. Both texts then go to Parse together, and failure of either one means the built-in table
// replaces both.
UserLevelConfig ConfigManager::LoadLevelConfig() {
    const auto settings = eng::Resources::LoadText(LevelSettingsPath);
    if (!settings) {
        eng::Log::Warning("Levels: no level settings at {}; using the built-in table", LevelSettingsPath);
        return BuiltInLevelConfig();
    }
    // The settings name the requirement text; without a usable name the usual one is read.
    std::string requirePath = "Progression/UserLevelRequire";
    // Broken JSON does not pass the is_object test, so the usual path stays. Settings with "data":
    // "A/B" make the next step read A/B.
    if (const nlohmann::json j = eng::BoundedReader::ParseOrDiscard(*settings); j.is_object() && j.contains("data") &&
                                                                            j["data"].is_string())
        requirePath = j["data"].get<std::string>();
    const auto lines = eng::Resources::LoadText(requirePath);
    // This reason is prepared for the case where the lines are not found, because Parse is not
    // called then and cannot supply one.
    std::string why = "the requirement table " + requirePath + " is missing";
    if (lines)
        if (auto config = UserLevelConfig::Parse(*settings, *lines, &why)) return *config;
    eng::Log::Warning("Levels: {} cannot be used ({}); using the built-in table", LevelSettingsPath, why);
    return BuiltInLevelConfig();
}

UserTitlesConfig ConfigManager::LoadTitlesConfig() {
    const auto text = eng::Resources::LoadText(TitlesPath);
    if (!text) {
        eng::Log::Warning("Titles: no titles table at {}; using the built-in one", TitlesPath);
        return BuiltInTitlesConfig();
    }
    // A fresh config is filled from the resource, and it is dropped as a whole on failure, so no
    // half-applied titles reach the caller.
    UserTitlesConfig config;
    config.dataAsset = *text;
    std::string why;
    if (config.ApplyData(&why)) return config;
    eng::Log::Warning("Titles: {} cannot be used ({}); using the built-in one", TitlesPath, why);
    return BuiltInTitlesConfig();
}

void ConfigManager::Awake() {
    UserLevelConfigAsset = LoadLevelConfig();
    TitlesConfig = LoadTitlesConfig();
    // May be null when the art is missing, unlike the two tables above.
    AvatarAtlas = GeneratedAtlas(AvatarAtlasName);
}

// Looks among the registered atlases first and registers what it loads, so other code can find it
// by name as well. A failed load is not remembered: the next call tries the file again.
std::shared_ptr<eng::SpriteAtlas> ConfigManager::GeneratedAtlas(const std::string& name) {
    if (auto atlas = eng::SpriteAtlas::Find(name)) return atlas;
    static std::set<std::string> reported;
    const auto dir = GameArt::GeneratedDir();
    std::shared_ptr<eng::SpriteAtlas> atlas = dir.empty() ? nullptr : eng::SpriteAtlas::Load(dir / (name + ".json"));
    // The insert reports true only for a name not yet in the set, so each missing atlas is logged
    // once however often it is asked for.
    if (atlas) {
        eng::SpriteAtlas::Register(atlas);
    } else if (reported.insert(name).second) {
        eng::Log::Warning("Art: the atlas '{}' is missing from the generated art; its pictures draw as boxes", name);
    }
    return atlas;
}

// Contains is asked before Get so that an unknown name gives null.
std::shared_ptr<eng::Sprite> ConfigManager::ProgressionSprite(const std::string& name) {
    const auto atlas = GeneratedAtlas(ProgressionAtlasName);
    return atlas && atlas->Contains(name) ? atlas->Get(name) : nullptr;
}

int ConfigManager::AvatarCount() const { return AvatarAtlas ? static_cast<int>(AvatarAtlas->Count()) : 0; }

// Sprites are named by their index, so the upper limit needs no check of its own: with avatars "0"
// to "19", index 20 is simply not contained. Negative numbers are refused beforehand.
std::shared_ptr<eng::Sprite> ConfigManager::AvatarSprite(int index) const {
    if (!AvatarAtlas || index < 0) return nullptr;
    const std::string name = std::to_string(index);
    return AvatarAtlas->Contains(name) ? AvatarAtlas->Get(name) : nullptr;
}
