#pragma once
// The key/value configuration service behind RemoteConfig: defaults registered by the game,
// values fetched from somewhere and activated, typed reads left to the caller (every value is
// text). Completions never run inside the call that starts them: they arrive from Update(),
// which the frame loop calls once a frame, so the caller always sees them on a later frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class RemoteConfigValueSource { Default, Remote, None };

class RemoteConfigSource {
public:
    using Done = std::function<void(bool succeeded)>;

    virtual ~RemoteConfigSource() = default;

    virtual void SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults, Done done) = 0;
    // Timeout 0 means the source's own default.
    virtual void SetConfigSettings(std::int64_t fetchTimeoutMs, std::int64_t minimumFetchIntervalMs, Done done) = 0;
    // Fetches fresh values unless the last fetch is younger than `cacheAgeSeconds`.
    virtual void FetchAsync(std::int64_t cacheAgeSeconds, Done done) = 0;
    // Makes the fetched values the ones that GetValue returns.
    virtual void ActivateAsync(Done done) = 0;

    // The activated value of `key`, else its default; nullopt when the key is unknown.
    virtual std::optional<std::string> GetValue(const std::string& key) const = 0;
    virtual RemoteConfigValueSource GetSource(const std::string& key) const = 0;
    // The registered default of `key` (nullopt when none).
    virtual std::optional<std::string> GetDefault(const std::string& key) const = 0;

    // Delivers finished completions; called once per frame.
    virtual void Update() = 0;
    // True while a completion is still to be delivered.
    virtual bool IsBusy() const = 0;
};
