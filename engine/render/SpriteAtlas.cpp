/*
 * Turns a JSON index and one texture into an atlas of named sprites, and keeps a process-wide
 * table of atlases. Load completes the index, loads the image and passes both to FromIndex, which
 * checks each rectangle and adds the sprites. Neither puts the atlas in the table: Register must
 * be called before Find or FindSprite can return it. One mutex guards the table, but not the
 * sprites inside an atlas.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace eng {
namespace {
std::mutex g_atlasMutex;
// Call with g_atlasMutex held. std::less<> allows lookup by string_view without building a string.
std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>& AtlasTable() {
    static std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> table;
    return table;
}
// A missing or non-numeric field reads as 0, so an absent x or y means the image's edge, while an
// absent w or h makes FromIndex skip the sprite.
int IntField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<int>() : 0;
}
} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::filesystem::path& indexFile) {
    auto text = FileIO::ReadText(indexFile);
    if (!text) {
        Log::Error("Cannot read sprite atlas index '{}'", indexFile.string());
        return nullptr;
    }
    nlohmann::json index = BoundedReader::ParseOrDiscard(*text);
    if (index.is_discarded() || !index.is_object()) {
        Log::Error("Sprite atlas index '{}' is not a JSON object", indexFile.string());
        return nullptr;
    }
    std::string image = index.value("image", indexFile.stem().string() + ".png");
    auto texture = Texture::Load(indexFile.parent_path() / image);
    if (!texture) return nullptr;
    // Set before the dump, or FromIndex would fall back to its label, here the whole index path.
    // For "ui/cards.json" the name becomes "cards" and the default image "ui/cards.png".
    if (!index.contains("name")) index["name"] = indexFile.stem().string();
    return FromIndex(index.dump(), std::move(texture), indexFile.string());
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromIndex(std::string_view indexText, std::shared_ptr<Texture> texture,
                                                    const std::string& label) {
    nlohmann::json index = nlohmann::json::parse(indexText.begin(), indexText.end(), nullptr, false);
    if (index.is_discarded() || !index.is_object()) {
        Log::Error("Sprite atlas index '{}' is not a JSON object", label);
        return nullptr;
    }
    if (!texture) return nullptr;
    const std::string name = index.contains("name") && index["name"].is_string() ? index["name"].get<std::string>() : label;
    // Stays 1 unless the index gives a positive number. At scale 2, a 280 x 392 rect measures 140
    // x 196 units.
    float scale = 1.0f;
    if (auto it = index.find("scale"); it != index.end() && it->is_number() && it->get<float>() > 0) scale = it->get<float>();
    auto atlas = std::make_shared<SpriteAtlas>(name);
    const auto sprites = index.find("sprites");
    // Having no sprites is not a failure: the caller gets an empty atlas.
    if (sprites == index.end() || !sprites->is_object()) {
        Log::Warning("Sprite atlas '{}' lists no sprites", label);
        return atlas;
    }
    for (const auto& [spriteName, entry] : sprites->items()) {
        if (!entry.is_object()) continue;
        PixelRect rect{IntField(entry, "x"), IntField(entry, "y"), IntField(entry, "w"), IntField(entry, "h")};
        // A rect may touch the far edge: in an image 512 wide, w 280 passes at x 232 (232 + 280 =
        // 512) and is skipped at x 233.
        if (rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.w > texture->Width() ||
            rect.y + rect.h > texture->Height()) {
            Log::Warning("Sprite '{}' of atlas '{}' lies outside its image; skipped", spriteName, name);
            continue;
        }
        SpriteBorder border;
        if (auto b = entry.find("border"); b != entry.end() && b->is_array() && b->size() == 4 && (*b)[0].is_number())
            border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
        atlas->Add(std::make_shared<Sprite>(spriteName, texture, rect, scale, border));
    }
    return atlas;
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    // Replaces a sprite of the same name. std::move only casts, so Name() is read before the
    // pointer is emptied.
    m_sprites[sprite->Name()] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteAtlas::Get(std::string_view spriteName) const {
    auto it = m_sprites.find(spriteName);
    if (it == m_sprites.end()) {
        Log::Warning("Sprite '{}' is not in atlas '{}'", spriteName, m_name);
        return nullptr;
    }
    return it->second;
}

bool SpriteAtlas::Contains(std::string_view spriteName) const { return m_sprites.find(spriteName) != m_sprites.end(); }

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> names;
    // Names come in text order, so "10" precedes "2".
    for (const auto& [n, s] : m_sprites) names.push_back(n);
    return names;
}

void SpriteAtlas::Register(std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) return;
    std::lock_guard lock(g_atlasMutex);
    AtlasTable()[atlas->Name()] = std::move(atlas);
}

void SpriteAtlas::Unregister(std::string_view name) {
    std::lock_guard lock(g_atlasMutex);
    auto it = AtlasTable().find(name);
    if (it != AtlasTable().end()) AtlasTable().erase(it);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Find(std::string_view name) {
    std::lock_guard lock(g_atlasMutex);
    auto it = AtlasTable().find(name);
    return it == AtlasTable().end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> SpriteAtlas::FindSprite(std::string_view atlasName, std::string_view spriteName) {
    // Find has released the lock by now; the shared pointer keeps the atlas alive through Get even
    // if it is unregistered meanwhile.
    auto atlas = Find(atlasName);
    if (!atlas) {
        Log::Warning("No sprite atlas named '{}'", atlasName);
        return nullptr;
    }
    return atlas->Get(spriteName);
}

} // namespace eng
