/*
 * Turns the "asset_server" entry of services.json into a checked address and an optional manifest
 * digest. Read only fetches the text; Parse does the checking and needs no file. Every refusal
 * ends in nullopt, and it is logged here once the key is present and not null.
 */
#include "assets/AssetServerSetting.h"

#include "engine/assets/Hash128.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

std::optional<AssetServerSetting> AssetServerSetting::Read(const std::filesystem::path& dataFolder) {
    const auto text = eng::FileIO::ReadText(dataFolder / "services.json");
    if (!text) return std::nullopt;
    return Parse(*text);
}

std::optional<AssetServerSetting> AssetServerSetting::Parse(const std::string& servicesJson) {
    // With exceptions switched off, malformed text gives a discarded value.
    const auto json = nlohmann::json::parse(servicesJson, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;  // the settings reader logs that
    const auto it = json.find("asset_server");
    if (it == json.end() || it->is_null()) return std::nullopt;
    AssetServerSetting setting;
    if (it->is_string()) {
        setting.url = it->get<std::string>();
    } else if (it->is_object() && it->contains("url") && (*it)["url"].is_string()) {
        setting.url = (*it)["url"].get<std::string>();
        if (auto d = it->find("manifest_blake2b"); d != it->end()) {
            // A digest that is present but unusable rejects the whole setting, so a typing error
            // cannot turn the manifest check off.
            const auto hash = d->is_string() ? eng::Hash128::Parse(d->get<std::string>()) : std::nullopt;
            if (!hash) {
                eng::Log::Warning("services.json: \"asset_server\".\"manifest_blake2b\" is not 32 hex digits; no download");
                return std::nullopt;
            }
            setting.manifestDigest = hash->ToString();
        }
    } else {
        eng::Log::Warning("services.json: \"asset_server\" is neither an address nor {{\"url\": ...}}; no download");
        return std::nullopt;
    }
    const bool web = setting.url.rfind("http://", 0) == 0 || setting.url.rfind("https://", 0) == 0;
    if (!web || setting.url.find_first_of(" \t\r\n\"<>\\") != std::string::npos) {
        eng::Log::Warning("services.json: \"asset_server\" '{}' is not an http(s) address; no download", setting.url);
        return std::nullopt;
    }
    // back() is valid because the prefix test has ruled out an empty string.
    if (setting.url.back() != '/') setting.url += '/';
    return setting;
}
