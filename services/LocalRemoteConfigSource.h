#pragma once
// The desktop's remote configuration: the game's built-in defaults, optionally overlaid by a JSON
// object of key/value pairs read from a file in the data folder or from a URL. Which one comes from
// "services.json" in the data folder:
//   {"remote_config": {"file": "remote_config.json"}}   or   {"remote_config": {"url": "http://..."}}
// With neither (the usual case) a fetch succeeds with nothing new and the defaults stay in force.
// Values in the document may be strings, numbers, booleans, objects or arrays; all become text
// (objects and arrays as compact JSON). A document that cannot be used is logged and changes nothing.
#include "services/RemoteConfigSource.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

struct LocalRemoteConfigSettings {
    std::string file;  // relative to the data folder
    std::string url;

    // Reads the "remote_config" entry of `folder`/"services.json"; missing or unusable: empty
    // settings (logged when the file exists but is unusable).
    static LocalRemoteConfigSettings Load(const std::filesystem::path& folder);
};

class LocalRemoteConfigSource : public RemoteConfigSource {
public:
    static constexpr std::string_view SettingsFileName = "services.json";
    static constexpr std::int64_t DefaultTimeoutMs = 30000;
    static constexpr std::size_t MaxDocumentSize = 1024 * 1024;

    // Settings from services.json in eng::Folders::Data(); the file is looked up in the same folder.
    LocalRemoteConfigSource();
    LocalRemoteConfigSource(LocalRemoteConfigSettings settings, std::filesystem::path folder);
    ~LocalRemoteConfigSource() override;

    void SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults, Done done) override;
    void SetConfigSettings(std::int64_t fetchTimeoutMs, std::int64_t minimumFetchIntervalMs, Done done) override;
    void FetchAsync(std::int64_t cacheAgeSeconds, Done done) override;
    void ActivateAsync(Done done) override;

    std::optional<std::string> GetValue(const std::string& key) const override;
    RemoteConfigValueSource GetSource(const std::string& key) const override;
    std::optional<std::string> GetDefault(const std::string& key) const override;

    void Update() override;
    bool IsBusy() const override;

    // Parses a fetched document into key/value texts; false (and `error`) when it is not a JSON
    // object or too large. Null values are left out.
    static bool ParseDocument(const std::string& text, std::map<std::string, std::string>& values, std::string* error);

private:
    struct State;
    void Finish(Done done, bool succeeded);
    bool FetchedText(const std::string& text, const std::string& origin);

    LocalRemoteConfigSettings m_settings;
    std::filesystem::path m_folder;
    std::shared_ptr<State> m_state;
};
