/*
 * Keeps three layers of key/value texts: the defaults, the last usable fetch, and the activated
 * copy that lookups read first. A fetch alone changes no lookup; its values count only after
 * ActivateAsync copies them over. Completions are queued and run by Update, so the owner must keep
 * calling it or callers hear nothing back. The layers live in a shared State that a web request
 * refers to weakly, because the request may outlast the source.
 */
#include "services/LocalRemoteConfigSource.h"

#include "engine/core/BoundedReader.h"
#include "services/ServicesSettings.h"

#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

#include <nlohmann/json.hpp>

#include <deque>

struct LocalRemoteConfigSource::State {
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> activated;
    bool hasFetched = false;
    // Set only by a usable document, so a failed fetch does not count as fresh and the next call
    // tries again. It lives in memory only, so the first fetch of a run is not answered from the
    // cache.
    std::optional<std::chrono::steady_clock::time_point> lastFetch;
    std::int64_t timeoutMs = 0;
    std::int64_t minimumFetchIntervalMs = 0;
    std::deque<std::pair<Done, bool>> pending;
    int requestsInFlight = 0;
};

LocalRemoteConfigSettings LocalRemoteConfigSettings::Load(const std::filesystem::path& folder) {
    const ServicesSettings all = ServicesSettings::Load(folder);
    // Filled by position, file before url as the struct declares them; both are strings, so a swap
    // would compile unnoticed.
    return {all.remoteConfigFile, all.remoteConfigUrl};
}

LocalRemoteConfigSource::LocalRemoteConfigSource()
    : LocalRemoteConfigSource(LocalRemoteConfigSettings::Load(eng::Folders::Data()), eng::Folders::Data()) {}

LocalRemoteConfigSource::LocalRemoteConfigSource(LocalRemoteConfigSettings settings, std::filesystem::path folder)
    : m_settings(std::move(settings)), m_folder(std::move(folder)), m_state(std::make_shared<State>()) {}

LocalRemoteConfigSource::~LocalRemoteConfigSource() = default;

void LocalRemoteConfigSource::Finish(Done done, bool succeeded) {
    m_state->pending.emplace_back(std::move(done), succeeded);
}

void LocalRemoteConfigSource::SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults,
                                          Done done) {
    // The new set replaces the old one whole; for a key given twice the later value wins.
    m_state->defaults.clear();
    for (const auto& [key, value] : defaults) m_state->defaults[key] = value;
    Finish(std::move(done), true);
}

void LocalRemoteConfigSource::SetConfigSettings(std::int64_t fetchTimeoutMs, std::int64_t minimumFetchIntervalMs,
                                                Done done) {
    // Negative values become 0. A timeout of 0 makes FetchAsync use DefaultTimeoutMs, and an
    // interval of 0 leaves the caller's cache age to decide alone.
    m_state->timeoutMs = fetchTimeoutMs < 0 ? 0 : fetchTimeoutMs;
    m_state->minimumFetchIntervalMs = minimumFetchIntervalMs < 0 ? 0 : minimumFetchIntervalMs;
    Finish(std::move(done), true);
}

bool LocalRemoteConfigSource::ParseDocument(const std::string& text, std::map<std::string, std::string>& values,
                                            std::string* error) {
    // Measured on the raw bytes before any parsing; exactly 1048576 bytes still pass.
    if (text.size() > MaxDocumentSize) {
        if (error) *error = "document too large";
        return false;
    }
    std::string why = "not a JSON object";
    const nlohmann::json j = eng::BoundedReader::ParseOrDiscard(text, eng::ReadLimits::DataFile(), &why);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = why;
        return false;
    }
    std::map<std::string, std::string> parsed;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (v.is_null()) continue;
        // Strings are taken bare because dump would keep their quotes: "on" becomes on, while the
        // number 5 becomes 5 and [1, 2] becomes [1,2].
        parsed[it.key()] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    // The caller's map is replaced only here, so a refused document leaves it as it was.
    values = std::move(parsed);
    return true;
}

bool LocalRemoteConfigSource::FetchedText(const std::string& text, const std::string& origin) {
    std::map<std::string, std::string> values;
    std::string error;
    if (!ParseDocument(text, values, &error)) {
        eng::Log::Warning("RemoteConfig: {} from {}; keeping the current values", error, origin);
        return false;
    }
    m_state->fetched = std::move(values);
    m_state->hasFetched = true;
    m_state->lastFetch = std::chrono::steady_clock::now();
    return true;
}

void LocalRemoteConfigSource::FetchAsync(std::int64_t cacheAgeSeconds, Done done) {
    const auto now = std::chrono::steady_clock::now();
    if (m_state->lastFetch) {
        const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(now - *m_state->lastFetch).count();
        // The longer of the two ages wins. With a cache age of 60 seconds and an interval of
        // 3600000 ms, a document fetched ten minutes ago (600000 ms) is still fresh, and the call
        // succeeds without a request.
        const std::int64_t freshMs = std::max<std::int64_t>(cacheAgeSeconds * 1000, m_state->minimumFetchIntervalMs);
        if (age < freshMs) {
            Finish(std::move(done), true);
            return;
        }
    }
    // A URL takes precedence: with both set, the file is not read, not even when the request
    // fails.
    if (!m_settings.url.empty()) {
        auto request = eng::WebRequest::Get(m_settings.url);
        const std::int64_t timeoutMs = m_state->timeoutMs > 0 ? m_state->timeoutMs : DefaultTimeoutMs;
        request->SetTimeout(static_cast<float>(timeoutMs) / 1000.0f);
        std::weak_ptr<State> weak = m_state;
        const std::string url = m_settings.url;
        ++m_state->requestsInFlight;
        // `this` must not be touched before the lock has succeeded. If the source is gone, `done`
        // is dropped without being called.
        request->OnComplete([this, weak, url, done = std::move(done)](eng::WebRequest& r) mutable {
            auto state = weak.lock();
            if (!state) return;  // the source went away first
            --state->requestsInFlight;
            bool ok = false;
            if (r.Succeeded() && r.StatusCode() >= 200 && r.StatusCode() < 300) {
                ok = FetchedText(r.Text(), url);
            } else {
                eng::Log::Warning("RemoteConfig: fetch from {} failed ({}); keeping the current values", url,
                                  r.Error().empty() ? fmt::format("status {}", r.StatusCode()) : r.Error());
            }
            state->pending.emplace_back(std::move(done), ok);
        });
        request->Send();
        return;
    }
    if (!m_settings.file.empty()) {
        const auto path = eng::Folders::SafeJoin(m_folder, m_settings.file);
        if (path.empty()) {
            Finish(std::move(done), false);
            return;
        }
        auto text = eng::FileIO::ReadText(path);
        if (!text) {
            eng::Log::Warning("RemoteConfig: cannot read {}; keeping the current values", path.string());
            Finish(std::move(done), false);
            return;
        }
        const bool ok = FetchedText(*text, path.string());
        Finish(std::move(done), ok);
        return;
    }
    // Nothing configured: nothing new, and that is not a failure.
    Finish(std::move(done), true);
}

void LocalRemoteConfigSource::ActivateAsync(Done done) {
    // Compared before the copy below, which makes the two maps equal. Activating a first document
    // {"a": 1} reports true, and activating it again reports false.
    const bool changed = m_state->hasFetched && m_state->fetched != m_state->activated;
    if (m_state->hasFetched) m_state->activated = m_state->fetched;
    Finish(std::move(done), changed);
}

std::optional<std::string> LocalRemoteConfigSource::GetValue(const std::string& key) const {
    if (auto it = m_state->activated.find(key); it != m_state->activated.end()) return it->second;
    return GetDefault(key);
}

RemoteConfigValueSource LocalRemoteConfigSource::GetSource(const std::string& key) const {
    // Same precedence as GetValue: a key in both maps counts as Remote, and a value fetched but
    // not yet activated does not count.
    if (m_state->activated.count(key)) return RemoteConfigValueSource::Remote;
    if (m_state->defaults.count(key)) return RemoteConfigValueSource::Default;
    return RemoteConfigValueSource::None;
}

std::optional<std::string> LocalRemoteConfigSource::GetDefault(const std::string& key) const {
    if (auto it = m_state->defaults.find(key); it != m_state->defaults.end()) return it->second;
    return std::nullopt;
}

void LocalRemoteConfigSource::Update() {
    // Completions queued while these run wait for the next frame.
    auto ready = std::move(m_state->pending);
    // A moved-from deque has no guaranteed contents, so it is emptied explicitly.
    m_state->pending.clear();
    auto keep = m_state;  // a completion may destroy this source
    for (auto& [done, ok] : ready) {
        if (done) done(ok);
    }
}

// Completions still waiting for Update count as busy too, not just open requests.
bool LocalRemoteConfigSource::IsBusy() const { return !m_state->pending.empty() || m_state->requestsInFlight > 0; }
