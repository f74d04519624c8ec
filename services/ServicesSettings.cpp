/*
 * Turns the settings file into a struct whose fields start at their defaults and change only for
 * values that pass a type and range check. Loading checks existence and size, reads the text and
 * hands it to the parser, so a bad file or key costs a log line and never stops the game. The
 * running game's copy is cached behind a mutex and tied to the data folder it came from.
 */
#include "services/ServicesSettings.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

namespace {

using nlohmann::json;

// Typed access to the parsed document. It holds references only, so root and origin must outlive
// it. Each getter leaves its output untouched when the section or key is absent, and logs only
// when a value is present but unusable.
struct Reader {
    const json& root;
    const std::string& origin;

    // A null result is a normal answer: the getters accept it and do nothing, so callers need no
    // check of their own.
    const json* Section(const char* name) const {
        auto it = root.find(name);
        if (it == root.end()) return nullptr;
        if (!it->is_object()) {
            eng::Log::Warning("services: \"{}\" in {} is not an object; its defaults stay", name, origin);
            return nullptr;
        }
        return &*it;
    }
    void Text(const json* section, const char* key, std::string& out) const {
        if (!section) return;
        auto it = section->find(key);
        if (it == section->end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            eng::Log::Warning("services: \"{}\" in {} is not a text; default kept", key, origin);
    }
    template <typename Int>
    void Whole(const json* section, const char* key, Int& out, Int lo, Int hi) const {
        if (!section) return;
        auto it = section->find(key);
        if (it == section->end()) return;
        // The range is tested in 64 bits before the cast, so a large number cannot wrap into an
        // int field. A fraction such as 3.0 is not an integer in JSON terms and is refused.
        if (it->is_number_integer() && it->get<std::int64_t>() >= lo && it->get<std::int64_t>() <= hi)
            out = static_cast<Int>(it->get<std::int64_t>());
        else
            eng::Log::Warning("services: \"{}\" in {} is not a whole number from {} to {}; default kept", key, origin,
                              lo, hi);
    }
    void Real(const json* section, const char* key, double& out, double lo, double hi) const {
        if (!section) return;
        auto it = section->find(key);
        if (it == section->end()) return;
        // Whole numbers are accepted as well, so a fill rate of 1 works like 1.0.
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= lo && it->get<double>() <= hi)
            out = it->get<double>();
        else
            eng::Log::Warning("services: \"{}\" in {} is not a number from {} to {}; default kept", key, origin, lo, hi);
    }
    void Flag(const json* section, const char* key, bool& out) const {
        if (!section) return;
        auto it = section->find(key);
        if (it == section->end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else
            eng::Log::Warning("services: \"{}\" in {} is not true or false; default kept", key, origin);
    }
};

// Guards both the cached settings and the folder they were read from.
std::mutex g_lock;
std::unique_ptr<ServicesSettings> g_current;
std::filesystem::path g_currentFolder;

} // namespace

ServicesSettings ServicesSettings::Parse(const std::string& text, const std::string& origin) {
    ServicesSettings s;
    if (text.size() > MaxFileSize) {
        eng::Log::Warning("services: {} is larger than {} bytes; every service keeps its defaults", origin, MaxFileSize);
        return s;
    }
    // Parentheses matter here: with braces, nlohmann::json may wrap the value in a one-element
    // array, and the object test below would fail.
    const json root = nlohmann::json(eng::BoundedReader::ParseOrDiscard(text));
    if (root.is_discarded() || !root.is_object()) {
        eng::Log::Warning("services: {} is not a JSON object; every service keeps its defaults", origin);
        return s;
    }
    const Reader r{root, origin};
    const json* remote = r.Section("remote_config");
    r.Text(remote, "file", s.remoteConfigFile);
    r.Text(remote, "url", s.remoteConfigUrl);
    const json* analytics = r.Section("analytics");
    r.Text(analytics, "file", s.analyticsFile);
    r.Whole<std::int64_t>(analytics, "max_bytes", s.analyticsMaxBytes, 4096, std::int64_t{1} << 30);
    r.Whole<int>(analytics, "keep", s.analyticsKeep, 0, 20);
    r.Text(analytics, "collector", s.collectorUrl);
    // Top-level keys are read by passing the root itself as the section.
    r.Text(&root, "store_page", s.storePage);
    r.Text(&root, "more_games_page", s.moreGamesPage);
    const json* store = r.Section("store_config");
    r.Text(store, "file", s.storeConfigFile);
    r.Text(store, "pass_phrase", s.storeConfigPassPhrase);
    r.Real(r.Section("house_ads"), "fill_rate", s.houseAdFillRate, 0.0, 1.0);
    r.Text(r.Section("cloud"), "file", s.cloudFile);
    r.Flag(&root, "interruptions", s.interruptions);
    r.Flag(r.Section("notifications"), "desktop", s.desktopNotifications);

    // Runs after all texts are read. A refused address becomes empty, the same state as one never
    // configured.
    for (std::string* url : {&s.collectorUrl, &s.storePage, &s.moreGamesPage}) {
        if (!url->empty() && !IsWebAddress(*url)) {
            eng::Log::Warning("services: \"{}\" in {} is not an http(s) address; ignored", *url, origin);
            url->clear();
        }
    }
    return s;
}

ServicesSettings ServicesSettings::Load(const std::filesystem::path& folder) {
    const auto path = folder / FileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    // The size is taken from the file system first, so an oversized file is never read into
    // memory; Parse repeats the test for texts that come from elsewhere.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > MaxFileSize) {
        eng::Log::Warning("services: {} cannot be read or is over {} bytes; every service keeps its defaults",
                          path.string(), MaxFileSize);
        return {};
    }
    auto text = eng::FileIO::ReadText(path);
    if (!text) {
        eng::Log::Warning("services: cannot read {}; every service keeps its defaults", path.string());
        return {};
    }
    return Parse(*text, path.string());
}

// The returned reference points into the cache: it ends with Reload, or with the next call after
// the data folder has changed. Copy the values that must last longer.
const ServicesSettings& ServicesSettings::Current() {
    std::lock_guard guard(g_lock);
    // A test (or a second run) may point the data folder elsewhere: read again for a new folder.
    if (!g_current || g_currentFolder != eng::Folders::Data()) {
        g_currentFolder = eng::Folders::Data();
        g_current = std::make_unique<ServicesSettings>(Load(g_currentFolder));
    }
    return *g_current;
}

void ServicesSettings::Reload() {
    std::lock_guard guard(g_lock);
    // Only drops the cache; the next call to Current reads the file again.
    g_current.reset();
}

std::filesystem::path ServicesSettings::DataFile(const std::string& name) {
    if (name.empty()) return {};
    // An empty result from SafeJoin means the name was refused, which is logged; an empty name
    // returned earlier without a log line, since it means no file is configured.
    auto path = eng::Folders::SafeJoin(eng::Folders::Data(), name);
    if (path.empty()) eng::Log::Warning("services: the file \"{}\" would leave the data folder; refused", name);
    return path;
}

bool ServicesSettings::IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
