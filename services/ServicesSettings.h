#pragma once
// "services.json" in the data folder: which local layer stands behind each platform service, and
// where it keeps its files. Every key is optional; a missing, mistyped or out-of-range value keeps
// its default (logged), and a file that cannot be used at all gives every default. The README
// lists the keys.
#include <filesystem>
#include <string>

struct ServicesSettings {
    static constexpr const char* FileName = "services.json";
    static constexpr std::size_t MaxFileSize = 64 * 1024;

    // "remote_config": {"file": ..., "url": ...}: a document laid over the built-in values.
    std::string remoteConfigFile;
    std::string remoteConfigUrl;
    // ("asset_server", the theme bundles' server, is read by assets/AssetServerSetting.)
    // "analytics": {"file", "max_bytes", "keep", "collector"}.
    std::string analyticsFile = "analytics.jsonl";
    std::int64_t analyticsMaxBytes = 1024 * 1024;
    int analyticsKeep = 3;
    std::string collectorUrl;
    // "store_page", "more_games_page": addresses opened by the store and more-games buttons.
    std::string storePage;
    std::string moreGamesPage;
    // "store_config": {"file", "pass_phrase"}: the enciphered store configuration and its key.
    std::string storeConfigFile;
    std::string storeConfigPassPhrase;
    // "house_ads": {"fill_rate"}: the share of ad requests that get an advert (0 to 1).
    double houseAdFillRate = 1.0;
    // "cloud": {"file"}: the SQLite file of the cloud node store and the local leaderboard.
    std::string cloudFile = "cloud.sqlite";
    // "interruptions": the rating prompt, a due reminder and interstitials at the end of a deal and
    // on a return to the game; false keeps the game free of them (tests that play many deals).
    bool interruptions = true;
    // "notifications": {"desktop"}: also hand due reminders to the desktop's notification service.
    bool desktopNotifications = true;

    // Reads `folder`/services.json (missing: all defaults, silently).
    static ServicesSettings Load(const std::filesystem::path& folder);
    // The same from a text; `origin` names it in log lines.
    static ServicesSettings Parse(const std::string& text, const std::string& origin);
    // The settings of the running game's data folder, read once and kept (Reload for tests).
    static const ServicesSettings& Current();
    static void Reload();

    // A file name of the settings, inside the data folder; empty when it would leave it.
    static std::filesystem::path DataFile(const std::string& name);
    // True for an http:// or https:// address (nothing else is ever posted to or opened).
    static bool IsWebAddress(const std::string& url);
};
