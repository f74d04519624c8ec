#pragma once
// A named set of sprites cut from one texture. The index file is JSON beside the image:
//   {"name":"card/0","image":"0.png","scale":2,"sprites":{"0":{"x":0,"y":0,"w":280,"h":392,
//    "border":[l,t,r,b]}, ...}}   (rects in image pixels from the top left; scale = pixels per unit)
// Atlases are registered by name so that anything can look a sprite up as ("card/0", "12").
#include "engine/render/Sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name) : m_name(std::move(name)) {}

    // Reads an index file and its image; nullptr and a log line when either is unusable.
    static std::shared_ptr<SpriteAtlas> Load(const std::filesystem::path& indexFile);
    // The same from an index text and its already decoded picture (an atlas inside a bundle);
    // `label` names the source in log lines.
    static std::shared_ptr<SpriteAtlas> FromIndex(std::string_view indexText, std::shared_ptr<Texture> texture,
                                                  const std::string& label);

    const std::string& Name() const { return m_name; }
    void Add(std::shared_ptr<Sprite> sprite);
    // The sprite, or nullptr (logged once per missing name).
    std::shared_ptr<Sprite> Get(std::string_view spriteName) const;
    bool Contains(std::string_view spriteName) const;
    std::vector<std::string> SpriteNames() const;
    std::size_t Count() const { return m_sprites.size(); }

    // The process-wide table of loaded atlases.
    static void Register(std::shared_ptr<SpriteAtlas> atlas);
    static void Unregister(std::string_view name);
    static std::shared_ptr<SpriteAtlas> Find(std::string_view name);
    static std::shared_ptr<Sprite> FindSprite(std::string_view atlasName, std::string_view spriteName);

private:
    std::string m_name;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m_sprites;
};

} // namespace eng
