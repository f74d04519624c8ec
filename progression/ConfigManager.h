#pragma once
// The game's data assets in one place: the level table, the titles table and the avatar atlas
// here; other subsystems keep their own assets in their own files and reach them by type:
//
//     ThemeConfig& themes = ConfigManager::Instance()->Asset<ThemeConfig>();
//
// The first Asset<T>() makes a T (default constructor) and keeps it for the run; T loads itself
// in its constructor or on first use. Tables that fail to load keep the built-in copy compiled
// into the game (logged once).
#include "progression/UserLevelConfig.h"
#include "progression/UserTitlesConfig.h"
#include "util/MonoSingleton.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace eng {
class Sprite;
class SpriteAtlas;
} // namespace eng

class ConfigManager : public MonoSingleton<ConfigManager> {
public:
    UserLevelConfig UserLevelConfigAsset;
    UserTitlesConfig TitlesConfig;
    // One sprite per avatar, named "0", "1", ...; empty when the generated art is missing.
    std::shared_ptr<eng::SpriteAtlas> AvatarAtlas;

    // Resource paths of the tables (below the resources folder, without extension).
    static constexpr const char* LevelSettingsPath = "Progression/UserLevelConfig";
    static constexpr const char* TitlesPath = "Progression/UserTitles";
    // Name of the avatar atlas among the generated art ("avatars.json" and its image).
    static constexpr const char* AvatarAtlasName = "avatars";
    static constexpr const char* ProgressionAtlasName = "progression";

    // The tables from the resources, or the built-in ones when a file is missing or does not
    // parse (one log line with the reason). They need no running application, so tools use them.
    static UserLevelConfig LoadLevelConfig();
    static UserTitlesConfig LoadTitlesConfig();
    // The copies compiled into the game.
    static UserLevelConfig BuiltInLevelConfig();
    static UserTitlesConfig BuiltInTitlesConfig();

    // The progression screens' shapes ("crown", "ring", "disc"), or none without the art.
    static std::shared_ptr<eng::Sprite> ProgressionSprite(const std::string& name);

    int AvatarCount() const;
    // The avatar's sprite, or none (a missing atlas, or an index past it).
    std::shared_ptr<eng::Sprite> AvatarSprite(int index) const;

    template <typename T>
    T& Asset() {
        auto& slot = m_assets[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*slot).value;
    }

protected:
    void Awake() override;

private:
    // A registered atlas of the generated art, loaded on first use; none (logged) when missing.
    static std::shared_ptr<eng::SpriteAtlas> GeneratedAtlas(const std::string& name);

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename T>
    struct Holder : HolderBase {
        T value{};
    };
    std::map<std::type_index, std::unique_ptr<HolderBase>> m_assets;
};
