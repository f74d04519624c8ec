/*
 * Turns the JSON list of themes into ThemeItems and hands out one shared list. The default
 * constructor passes the resource text to Parse, which checks each entry and makes sure that at
 * least one theme comes out. Icons take two steps: Parse only makes a sprite without a texture,
 * named after its resource path, and LoadIcons later replaces it with the real picture.
 */
#include "presentation/ThemeConfig.h"

#include "progression/ConfigManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

namespace {
// Gives the default vector unless the value is an array of exactly two numbers: [10, 20] is read
// as (10, 20), while [10] or ["a", 2] counts as absent.
eng::Vector2 ReadPos(const nlohmann::json& item, const char* key) {
    const auto it = item.find(key);
    if (it == item.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return {};
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}
} // namespace

ThemeConfig::ThemeConfig() {
    const auto text = eng::Resources::LoadText("ThemeConfig");
    *this = Parse(text ? *text : std::string());
}

// Starts from the Empty constructor because the default one calls Parse itself and would recurse
// without end.
ThemeConfig ThemeConfig::Parse(std::string_view text) {
    ThemeConfig config{Empty{}};
    // The last argument turns exceptions off, so broken text comes back as a discarded value that
    // is tested below.
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const auto items = json.is_object() ? json.find("ThemeItems") : json.end();
    if (json.is_discarded() || !json.is_object() || items == json.end() || !items->is_array()) {
        eng::Log::Warning("ThemeConfig: no \"ThemeItems\" list; only the built-in theme is offered");
    } else {
        // A nameless entry ends the list instead of being skipped, since skipping would move each
        // later theme to another number.
        for (const auto& item : *items) {
            if (!item.is_object() || !item.contains("Name") || !item["Name"].is_string()) {
                eng::Log::Warning("ThemeConfig: theme {} has no name; the list stops there", config.ThemeItems.size());
                break;
            }
            ThemeItem theme;
            theme.Name = item["Name"].get<std::string>();
            theme.PortraitPos = ReadPos(item, "PortraitPos");
            theme.LandscapePos = ReadPos(item, "LandscapePos");
            if (item.contains("SmallIcon") && item["SmallIcon"].is_string())
                theme.SmallIcon = std::make_shared<eng::Sprite>(item["SmallIcon"].get<std::string>(), nullptr,
                                                                eng::PixelRect{}, 1.0f);
            config.ThemeItems.push_back(std::move(theme));
        }
    }
    if (config.ThemeItems.empty()) config.ThemeItems.push_back({"Classic", nullptr, {}, {}});
    return config;
}

void ThemeConfig::LoadIcons() {
    for (auto& theme : ThemeItems) {
        // Parse leaves the resource path as the sprite's name; the picture comes now.
        if (!theme.SmallIcon || theme.SmallIcon->GetTexture()) continue;
        const std::string path = theme.SmallIcon->Name();
        // When the texture cannot be loaded the placeholder stays, path included, so a later call
        // tries again.
        if (auto texture = eng::Resources::LoadTexture(path)) theme.SmallIcon = eng::Sprite::FromTexture(texture, path, 2.0f);
    }
}

ThemeConfig& ThemeConfig::Shared() {
    if (eng::Application::Current()) return ConfigManager::Instance()->Asset<ThemeConfig>();
    static ThemeConfig config;
    return config;
}
