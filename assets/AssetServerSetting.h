#pragma once
// The asset server the game downloads theme bundles from: the key "asset_server" of "services.json"
// in the data folder, either an address ("http://127.0.0.1:8080/") or an object
// {"url": "...", "manifest_blake2b": "<32 hex>"} whose digest the downloaded manifest must match.
// No key (or an unusable one, logged): no server; only the built-in and cached themes are used.
#include <filesystem>
#include <optional>
#include <string>

struct AssetServerSetting {
    std::string url;             // ends with '/'
    std::string manifestDigest;  // lower-case hex, or empty

    static std::optional<AssetServerSetting> Read(const std::filesystem::path& dataFolder);
    static std::optional<AssetServerSetting> Parse(const std::string& servicesJson);
};
