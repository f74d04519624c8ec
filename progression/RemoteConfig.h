#pragma once
// Tuning values that can change without a new release: deal picking, card animation durations,
// the rating-prompt schedule, the advertisement flow, the minimum app version and first-install
// choices. Every key has a built-in default; FetchDataAsync asks the source for fresh values,
// activates them and copies a few into the fields below. Other keys are read by key.
//
// Reads never fail: a value that does not convert (or is out of range) logs a warning and the
// key's default is used instead.
#include "progression/MapPickingConfig.h"
#include "services/RemoteConfigSource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PlayerStat;
namespace eng {
class Application;
}

class RemoteConfig {
public:
    // The built-in defaults, in registration order.
    static const std::vector<std::pair<std::string, std::string>>& Defaults();

    // Without a source, the local one configured by "services.json" in the data folder.
    RemoteConfig();
    explicit RemoteConfig(std::unique_ptr<RemoteConfigSource> source);
    // As an application service (`app.Service<RemoteConfig>()`): the local source, delivered by the
    // application's frame loop (input phase, after the web layer).
    explicit RemoteConfig(eng::Application& app);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    float CardFlipDuration = 0.125f;
    float CardMoveDuration = 0.18f;
    std::int32_t ratting_interval = 5;
    std::int32_t ratting_start = 2;
    MapPickingConfig mapPickingConfig;

    // Registers the defaults, fetches, activates and reads the fields, one step per completion;
    // a failed step does not stop the chain. `callback` runs once at the end (from Update()); a
    // request made while the chain runs is answered at the end of that chain.
    void FetchDataAsync(std::function<void()> callback);
    // Delivers the source's completions; the frame loop calls it once a frame.
    void Update();
    bool IsFetching() const { return m_fetching; }
    bool IsDone() const { return m_done; }

    // Typed reads of the activated values (or the defaults).
    std::string GetString(const std::string& key) const;
    // A whole number, strictly ("12", "-3"; not "12abc", "1.5", " 7").
    std::int64_t GetLong(const std::string& key) const;
    std::int32_t GetInt(const std::string& key) const;
    // A finite real number ("0.18", "7", "1e-2").
    double GetDouble(const std::string& key) const;
    // Comma-separated whole numbers ("0,2"); one bad entry makes the whole value fall back.
    std::vector<std::int32_t> GetIntList(const std::string& key) const;
    // A JSON document (null when neither the value nor the default parses).
    nlohmann::ordered_json GetJson(const std::string& key) const;

    // Values of the start-up and first-install keys.
    std::string minimum_app_version() const { return GetString("minimum_app_version"); }
    bool auto_complete_sound() const { return GetInt("auto_complete_sound") == 1; }
    std::int64_t interstitial_interval() const { return GetLong("interstitial_interval"); }
    std::vector<std::int32_t> first_install_cinematic_sequence1() const {
        return GetIntList("first_install_cinematic_sequence1");
    }

    // A new player's profile: theme and orientation from the first-install keys, both win-rate
    // targets from the deal-picking parameter P (kept within 0-99).
    void ApplyFirstInstall(PlayerStat& stat) const;

    // True when `appVersion` is older than "minimum_app_version" (the update popup is due).
    bool IsUpdateRequired(const std::string& appVersion) const;
    // Dotted versions compared part by part, numbers as numbers ("2.10.0" is newer than "2.9.0"),
    // other parts as text ignoring case; a missing part counts as 0. Negative, 0 or positive.
    static int CompareVersions(const std::string& a, const std::string& b);

    // Writes the current deal-picking parameters to the log as JSON.
    void exportMapPickingConfig() const;

    RemoteConfigSource& Source() { return *m_source; }

private:
    void ReadFields();
    // The value's text and the key's default text; the default when the key has no value.
    std::pair<std::string, std::string> ValueAndDefault(const std::string& key) const;

    std::unique_ptr<RemoteConfigSource> m_source;
    eng::Application* m_app = nullptr;
    std::uint64_t m_systemId = 0;
    std::vector<std::function<void()>> m_callbacks;
    bool m_fetching = false;
    bool m_done = false;
};
